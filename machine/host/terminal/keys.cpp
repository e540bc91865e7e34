#include "machine/host/terminal/keys.h"

#include <array>
#include <cctype>
#include <string_view>
#include <utility>

#include "chars/chars.h"
#include "machine/hardware.h"

namespace vokri {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kEnter = 0x0D;
// A longer parameter string is no key; it is still read to its end.
constexpr size_t kMaxParameters = 32;
constexpr std::string_view kPasteEnd = "[201~";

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

// A number in a sequence stops growing here: no key needs more, and a
// terminal (or anyone) may send any number of digits.
constexpr int kLargestNumber = 99'999'999;

// The numbers of a sequence's parameters: fields apart by ';', each with
// sub-parameters apart by ':'. -1 where one is empty or missing.
struct Numbers {
  static constexpr size_t kFields = 3;
  static constexpr size_t kParts = 3;
  std::array<std::array<int, kParts>, kFields> value{};
  bool numeric = true;  // digits, ';' and ':' only

  int at(size_t field, size_t part, int absent) const {
    int n = value[field][part];
    return n < 0 ? absent : n;
  }
};

Numbers numbers_of(std::string_view parameters) {
  Numbers numbers;
  for (auto& field : numbers.value) field.fill(-1);
  size_t field = 0, part = 0;
  for (char c : parameters) {
    if (c == ';') {
      ++field;
      part = 0;
    } else if (c == ':') {
      ++part;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      if (field >= Numbers::kFields || part >= Numbers::kParts) continue;
      int& n = numbers.value[field][part];
      n = std::min(kLargestNumber, std::max(n, 0) * 10 + (c - '0'));
    } else {
      numbers.numeric = false;
    }
  }
  return numbers;
}

// A report, not a key: private parameters ('?', '<', '=', '>' first).
bool is_private(std::string_view parameters) {
  return !parameters.empty() && parameters[0] >= '<' && parameters[0] <= '?';
}

bool is_final(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
bool is_parameter(uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }

// kitty's modifier bits (its number less 1) and event types.
constexpr int kShiftBit = 1;
constexpr int kAltBit = 2;
constexpr int kCtrlBit = 4;
constexpr int kSuperHyperMetaBits = 8 | 16 | 32;  // Caps Lock (64) and Num Lock (128) don't count
constexpr int kReleased = 3;
// kitty's codes for the keys that type no character: the private use area.
constexpr int kFirstFunctional = 57344;
constexpr int kLastFunctional = 63743;
constexpr int kKittyLeftShift = 57441;
constexpr int kKittyRightShift = 57447;
constexpr int kKeypadZero = 57399;
constexpr int kKeypadBegin = 57427;

// The keypad's keys from KP_0 to KP_BEGIN, as the PC keypad gives them.
std::optional<PcKey> keypad_key(int code) {
  constexpr std::string_view kCharacters = "0123456789./*-+\r=,";
  constexpr std::array<uint8_t, 11> kScans = {SCAN_LEFT,    SCAN_RIGHT,     SCAN_UP,    SCAN_DOWN,
                                              SCAN_PAGE_UP, SCAN_PAGE_DOWN, SCAN_HOME,  SCAN_END,
                                              SCAN_INSERT,  SCAN_DELETE,    SCAN_CENTRE};
  const auto index = static_cast<size_t>(code - kKeypadZero);
  if (index < kCharacters.size()) return PcKey{static_cast<uint8_t>(kCharacters[index]), 0};
  if (index - kCharacters.size() < kScans.size())
    return extended(kScans[index - kCharacters.size()]);
  return std::nullopt;
}

// The key a character types, as the terminal's own bytes would give it.
std::optional<PcKey> character_key(char32_t c) {
  if (c == 'q') return PcKey{kEsc, 0, U'q'};
  if (c == 0x7F) return PcKey{kBackspace, 0};
  if (c < 0x80) return PcKey{static_cast<uint8_t>(c), 0};
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return PcKey{0, 0, c};
}

// Ctrl with a key: the control character a terminal sends for it.
std::optional<PcKey> control_key(int code) {
  if (code >= 'a' && code <= 'z') return PcKey{static_cast<uint8_t>(code - 'a' + 1), 0};
  if (code >= '[' && code <= '_') return PcKey{static_cast<uint8_t>(code - '@'), 0};
  return std::nullopt;
}

// CSI key ; modifiers : event ; text u, with the key's shifted form after
// it (key : shifted : base).
std::optional<PcKey> kitty_key(const Numbers& numbers, int modifiers) {
  const int code = numbers.at(0, 0, 0);
  if (code >= kKeypadZero && code <= kKeypadBegin) return keypad_key(code);
  if (code >= kFirstFunctional && code <= kLastFunctional) return std::nullopt;
  if ((modifiers & (kAltBit | kSuperHyperMetaBits)) != 0) return std::nullopt;
  // Ctrl-C is Ctrl with the key where C is in the usual layout.
  if ((modifiers & kCtrlBit) != 0) return control_key(numbers.at(0, 2, code));
  const bool shift = (modifiers & kShiftBit) != 0;
  switch (code) {
    case 27:
      return PcKey{kEsc, 0};
    case 13:
      return PcKey{kEnter, 0};
    case 9:
      return shift ? extended(SCAN_BACK_TAB) : PcKey{'\t', 0};
    case 8:
    case 127:
      return PcKey{kBackspace, 0};
    default:
      break;
  }
  int typed = numbers.at(2, 0, 0);
  if (typed == 0 && shift) typed = numbers.at(0, 1, 0);
  if (typed == 0) typed = shift && code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
  if (typed < 0x20) return std::nullopt;
  return character_key(static_cast<char32_t>(typed));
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

// The smallest code point of a UTF-8 form with this many continuations.
constexpr char32_t kSmallestOf[] = {0, 0x80, 0x800, 0x10000};

int utf8_continuations(uint8_t lead) {
  const size_t length = utf8_sequence_length(lead);
  return length > 1 ? static_cast<int>(length) - 1 : 0;
}

}  // namespace

void KeyDecoder::begin(State state) {
  state_ = state;
  parameters_.clear();
}

KeyDecoder::Waiting KeyDecoder::waiting() const {
  switch (state_) {
    case State::GROUND:
      return Waiting::NOTHING;
    case State::PASTE:
    case State::PASTE_ESCAPE:
      return Waiting::PASTE;
    case State::UTF8:
      return utf8_use_ == Utf8Use::PASTED ? Waiting::PASTE : Waiting::SEQUENCE;
    default:
      return Waiting::SEQUENCE;
  }
}

void KeyDecoder::set_key_reports(bool on) {
  key_reports_ = on;
  shift_flags_ = 0;
}

bool KeyDecoder::take_protocol_answer() {
  const bool answered = protocol_answered_;
  protocol_answered_ = false;
  return answered;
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
      return paste(byte);
    case State::PASTE_ESCAPE:
      return paste_escape(byte);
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
  if (byte < 0x80) return character_key(byte);
  if (utf8_ && utf8_continuations(byte) > 0) {
    start_utf8(byte, Utf8Use::KEY);
    return std::nullopt;
  }
  // A character beyond ASCII has no single PC key code; it still counts as a
  // key press, as an extended key that no command names.
  if (!utf8_) return PcKey{0, 0};
  return std::nullopt;  // a stray continuation byte
}

void KeyDecoder::start_utf8(uint8_t lead, Utf8Use use) {
  begin(State::UTF8);
  remaining_ = utf8_continuations(lead);
  utf8_length_ = remaining_;
  utf8_use_ = use;
  code_point_ = lead & (0x3F >> remaining_);
}

std::optional<PcKey> KeyDecoder::utf8_continuation(uint8_t byte) {
  const State after = utf8_use_ == Utf8Use::PASTED ? State::PASTE : State::GROUND;
  if (byte < 0x80 || byte > 0xBF) {
    begin(after);
    return feed(byte);
  }
  code_point_ = code_point_ << 6 | (byte & 0x3F);
  if (--remaining_ > 0) return std::nullopt;
  begin(after);
  // An overlong form, a surrogate or a code point past Unicode's is no
  // character.
  if (code_point_ < kSmallestOf[utf8_length_] || code_point_ > 0x10FFFF ||
      (code_point_ >= 0xD800 && code_point_ <= 0xDFFF))
    return std::nullopt;
  switch (utf8_use_) {
    case Utf8Use::KEY:
      // No PC key code holds it: an extended key that no command names, and
      // the character itself for the line input.
      return PcKey{0, 0, code_point_};
    case Utf8Use::PASTED:
      return PcKey{0, 0, code_point_, true};
    case Utf8Use::DROPPED:
      break;
  }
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
    start_utf8(byte, Utf8Use::DROPPED);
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
  return sequence_end(parameters, byte);
}

std::optional<PcKey> KeyDecoder::sequence_end(const std::string& parameters, uint8_t final) {
  if (final == 'M' && parameters.empty()) {
    // An X10 mouse report: three raw bytes follow.
    state_ = State::MOUSE;
    remaining_ = 3;
    return std::nullopt;
  }
  if (final == '~' && parameters == "200") {
    state_ = State::PASTE;
    return std::nullopt;
  }
  // The focus went elsewhere: a Shift released there is never reported.
  if (final == 'O' && parameters.empty()) shift_flags_ = 0;
  if (is_private(parameters)) {
    // CSI ? flags u answers the query for the keyboard protocol.
    if (final == 'u' && parameters[0] == '?') protocol_answered_ = true;
    return std::nullopt;
  }
  if (key_reports_) return report_key(parameters, final);
  Numbers numbers = numbers_of(parameters);
  if (!numbers.numeric) return std::nullopt;
  const int n = numbers.at(0, 0, 1);
  if (final == '~' || final == '^' || final == '$' || final == '@') return numbered_key(n);
  // ESC [ 1 ; 5 A is Ctrl-Up; ESC [ 12 ; 40 R a cursor report.
  if (n != 1 || final == 'u') return std::nullopt;
  return letter_key(final);
}

// With key reports on every key comes with its modifiers after it and its
// event type (1 press, 2 repeat, 3 release); the modifiers tell the state
// after the event, so a Shift released unseen is still known.
std::optional<PcKey> KeyDecoder::report_key(const std::string& parameters, uint8_t final) {
  Numbers numbers = numbers_of(parameters);
  if (!numbers.numeric) return std::nullopt;
  const int modifiers = numbers.at(1, 0, 1) - 1;
  const bool released = numbers.at(1, 1, 1) == kReleased;
  if ((modifiers & kShiftBit) == 0) shift_flags_ = 0;
  const int n = numbers.at(0, 0, 1);
  if (final == 'u' && (n == kKittyLeftShift || n == kKittyRightShift)) {
    const uint8_t side = n == kKittyLeftShift ? hw::kLeftShift : hw::kRightShift;
    shift_flags_ = static_cast<uint8_t>(released ? shift_flags_ & ~side : shift_flags_ | side);
    return std::nullopt;
  }
  if (released) return std::nullopt;
  if (final == 'u') return kitty_key(numbers, modifiers < 0 ? 0 : modifiers);
  if (final == '~') return numbered_key(n);
  if (n != 1) return std::nullopt;
  return letter_key(final);
}

// ESC O, with modifier parameters in older xterms (ESC O 2 P).
std::optional<PcKey> KeyDecoder::single_shift(uint8_t byte) {
  if (byte >= 0x30 && byte <= 0x3F) return std::nullopt;
  begin(State::GROUND);
  if (!is_final(byte)) return feed(byte);
  return ss3_key(byte);
}

// A paste's characters; its controls and escape sequences are dropped, and
// ESC [ 201 ~ ends it.
std::optional<PcKey> KeyDecoder::paste(uint8_t byte) {
  if (byte == kEsc) {
    begin(State::PASTE_ESCAPE);
    return std::nullopt;
  }
  if (byte < 0x20 || byte == 0x7F) return std::nullopt;
  if (byte < 0x80) return PcKey{0, 0, byte, true};
  if (utf8_ && utf8_continuations(byte) > 0) start_utf8(byte, Utf8Use::PASTED);
  return std::nullopt;
}

std::optional<PcKey> KeyDecoder::paste_escape(uint8_t byte) {
  if (byte == kEsc) {
    begin(State::PASTE_ESCAPE);
    return std::nullopt;
  }
  if (parameters_.size() < kMaxParameters) parameters_ += static_cast<char>(byte);
  if (parameters_ == kPasteEnd) {
    begin(State::GROUND);
    return std::nullopt;
  }
  // ESC and a byte, or ESC [ ... and its final byte: the sequence ends.
  const bool introducer = parameters_.size() == 1 && byte == '[';
  if (!introducer && (parameters_.size() == 1 || is_final(byte))) begin(State::PASTE);
  return std::nullopt;
}

}  // namespace vokri
