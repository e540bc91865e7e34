#include "machine/host/terminal/keys.h"

#include <array>
#include <cctype>
#include <string_view>
#include <utility>

#include "machine/hardware.h"

namespace vokri {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kEnter = 0x0D;
// A longer parameter string is no key; it is still read to its end.
constexpr size_t kMaxParameters = 16;
constexpr std::string_view kPasteEnd = "\x1b[201~";

using namespace hw;  // the scan codes

constexpr PcKey extended(uint8_t scan) { return PcKey{0, scan}; }

// Final letters shared by CSI and SS3 (rxvt's lower-case arrows are its
// shifted and controlled ones).
std::optional<PcKey> letter_key(uint8_t final) {
  switch (final) {
    case 'A':
    case 'a':
      return extended(SCAN_UP);
    case 'B':
    case 'b':
      return extended(SCAN_DOWN);
    case 'C':
    case 'c':
      return extended(SCAN_RIGHT);
    case 'D':
    case 'd':
      return extended(SCAN_LEFT);
    case 'H':
      return extended(SCAN_HOME);
    case 'F':
      return extended(SCAN_END);
    case 'E':
    case 'G':
      return extended(SCAN_CENTRE);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return extended(static_cast<uint8_t>(SCAN_F1 + final - 'P'));
    case 'Z':
      return extended(SCAN_BACK_TAB);
    default:
      return std::nullopt;
  }
}

// VT220 and PuTTY: ESC [ n ~ (rxvt ends the shifted and controlled ones
// in $, ^ or @).
std::optional<PcKey> numbered_key(int n) {
  constexpr std::array<std::pair<int, uint8_t>, 10> kKeys = {{
      {1, SCAN_HOME},
      {2, SCAN_INSERT},
      {3, SCAN_DELETE},
      {4, SCAN_END},
      {5, SCAN_PAGE_UP},
      {6, SCAN_PAGE_DOWN},
      {7, SCAN_HOME},
      {8, SCAN_END},
      {23, SCAN_F11},
      {24, SCAN_F12},
  }};
  if (n >= 11 && n <= 15) return extended(static_cast<uint8_t>(SCAN_F1 + n - 11));
  if (n >= 17 && n <= 21) return extended(static_cast<uint8_t>(SCAN_F6 + n - 17));
  for (auto [number, scan] : kKeys) {
    if (number == n) return extended(scan);
  }
  return std::nullopt;
}

// The first parameter, 1 when there is none; -1 when the parameters are
// private (a report, not a key) or not numbers.
int first_parameter(std::string_view parameters) {
  if (parameters.empty()) return 1;
  int n = 0;
  size_t i = 0;
  for (; i < parameters.size() && std::isdigit(static_cast<unsigned char>(parameters[i])); ++i) {
    n = n * 10 + (parameters[i] - '0');
  }
  if (i == 0) return parameters[0] == ';' ? 1 : -1;
  return n;
}

bool is_final(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
bool is_parameter(uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }

std::optional<PcKey> csi_key(std::string_view parameters, uint8_t final) {
  int n = first_parameter(parameters);
  if (final == '~' || final == '^' || final == '$' || final == '@') return numbered_key(n);
  // ESC [ 1 ; 5 A is Ctrl-Up; ESC [ 12 ; 40 R a cursor report.
  if (n != 1) return std::nullopt;
  return letter_key(final);
}

// Application keypad, and PuTTY's VT100+ function keys F5 to F12.
std::optional<PcKey> ss3_key(uint8_t final) {
  if (final == 'M') return PcKey{kEnter, 0};
  if (final == 'I') return PcKey{'\t', 0};
  if (final >= 'j' && final <= 'y')
    return PcKey{static_cast<uint8_t>("*+,-./0123456789"[final - 'j']), 0};
  if (final >= 'T' && final <= 'Y')
    return extended(static_cast<uint8_t>(SCAN_F1 + 4 + final - 'T'));
  if (final == 'Z') return extended(SCAN_F11);
  if (final == '[') return extended(SCAN_F12);
  return letter_key(final);
}

int utf8_continuations(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return 0;
}

}  // namespace

void KeyDecoder::begin(State state) {
  state_ = state;
  parameters_.clear();
}

KeyDecoder::Waiting KeyDecoder::waiting() const {
  if (state_ == State::GROUND) return Waiting::NOTHING;
  return state_ == State::PASTE ? Waiting::PASTE : Waiting::SEQUENCE;
}

std::optional<PcKey> KeyDecoder::silence() {
  bool lone_escape = state_ == State::ESCAPE;
  begin(State::GROUND);
  if (lone_escape) return PcKey{kEsc, 0};
  return std::nullopt;
}

std::optional<PcKey> KeyDecoder::feed(uint8_t byte) {
  switch (state_) {
    case State::GROUND:
      return ground(byte);
    case State::ESCAPE:
      return escape(byte);
    case State::CSI:
      return control_sequence(byte);
    case State::LINUX_FKEY:
      begin(State::GROUND);
      if (byte >= 'A' && byte <= 'E') return extended(static_cast<uint8_t>(SCAN_F1 + byte - 'A'));
      return std::nullopt;
    case State::SS3:
      return single_shift(byte);
    case State::MOUSE:
      if (--remaining_ == 0) begin(State::GROUND);
      return std::nullopt;
    case State::PASTE:
      return skip_paste(byte);
    case State::UTF8:
      return utf8_continuation(byte);
  }
  return std::nullopt;
}

std::optional<PcKey> KeyDecoder::ground(uint8_t byte) {
  if (byte == kEsc) {
    begin(State::ESCAPE);
    return std::nullopt;
  }
  // At a line prompt it is still a q.
  if (byte == 'q') return PcKey{kEsc, 0, U'q'};
  // Most terminals send DEL for the Backspace key.
  if (byte == 0x7F) return PcKey{kBackspace, 0};
  if (byte < 0x80) return PcKey{byte, 0};
  if (utf8_ && utf8_continuations(byte) > 0) {
    start_utf8(byte, true);
    return std::nullopt;
  }
  // A character beyond ASCII has no single PC key code; it still counts as a
  // key press, as an extended key that no command names.
  if (!utf8_) return PcKey{0, 0};
  return std::nullopt;  // a stray continuation byte
}

void KeyDecoder::start_utf8(uint8_t lead, bool is_key) {
  begin(State::UTF8);
  remaining_ = utf8_continuations(lead);
  utf8_is_key_ = is_key;
  code_point_ = lead & (0x3F >> remaining_);
}

std::optional<PcKey> KeyDecoder::utf8_continuation(uint8_t byte) {
  if (byte < 0x80 || byte > 0xBF) {
    begin(State::GROUND);
    return feed(byte);
  }
  code_point_ = code_point_ << 6 | (byte & 0x3F);
  if (--remaining_ > 0) return std::nullopt;
  begin(State::GROUND);
  // No PC key code holds it: an extended key that no command names, and the
  // character itself for the line input.
  if (utf8_is_key_) return PcKey{0, 0, code_point_};
  return std::nullopt;
}

// After ESC: a sequence's introducer, or Alt held with a key (swallowed).
// ESC ESC is Alt with Esc or with a sequence (rxvt's Alt-Up is ESC ESC [ A).
std::optional<PcKey> KeyDecoder::escape(uint8_t byte) {
  if (byte == '[') {
    begin(State::CSI);
  } else if (byte == 'O') {
    begin(State::SS3);
  } else if (byte == kEsc) {
    begin(State::ESCAPE);
  } else if (utf8_ && utf8_continuations(byte) > 0) {
    start_utf8(byte, false);
  } else {
    begin(State::GROUND);
  }
  return std::nullopt;
}

std::optional<PcKey> KeyDecoder::control_sequence(uint8_t byte) {
  if (byte == '[' && parameters_.empty()) {
    begin(State::LINUX_FKEY);
    return std::nullopt;
  }
  // rxvt's shifted keys end in '$', which is an intermediate byte elsewhere.
  if (byte != '$' && is_parameter(byte)) {
    if (parameters_.size() < kMaxParameters) parameters_ += static_cast<char>(byte);
    return std::nullopt;
  }
  if (!is_final(byte) && byte != '$') {
    // Not a sequence after all: it ends here, and the byte counts alone.
    begin(State::GROUND);
    return feed(byte);
  }
  std::string parameters = std::move(parameters_);
  begin(State::GROUND);
  if (parameters.size() >= kMaxParameters) return std::nullopt;
  if (byte == 'M' && parameters.empty()) {
    // An X10 mouse report: three raw bytes follow.
    state_ = State::MOUSE;
    remaining_ = 3;
    return std::nullopt;
  }
  if (byte == '~' && parameters == "200") {
    state_ = State::PASTE;
    paste_matched_ = 0;
    return std::nullopt;
  }
  return csi_key(parameters, byte);
}

// ESC O, with modifier parameters in older xterms (ESC O 2 P).
std::optional<PcKey> KeyDecoder::single_shift(uint8_t byte) {
  if (byte >= 0x30 && byte <= 0x3F) return std::nullopt;
  begin(State::GROUND);
  if (!is_final(byte)) return feed(byte);
  return ss3_key(byte);
}

std::optional<PcKey> KeyDecoder::skip_paste(uint8_t byte) {
  if (static_cast<char>(byte) == kPasteEnd[paste_matched_]) {
    if (++paste_matched_ == kPasteEnd.size()) begin(State::GROUND);
  } else {
    paste_matched_ = static_cast<char>(byte) == kPasteEnd[0] ? 1 : 0;
  }
  return std::nullopt;
}

}  // namespace vokri
