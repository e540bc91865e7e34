#include "machine/host/terminal/terminal_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>

#include "machine/host/terminal/keys.h"
#include "machine/host/terminal/signals.h"
#include "machine/host/terminal/terminal_type.h"

namespace vokri {

namespace {

constexpr char kTerminal[] = "/dev/tty";
// The wait for the rest of an escape sequence that a read cut short. An
// ESC that ended what the terminal sent is a lone Esc as soon as nothing
// follows it this quickly: a terminal sends a key's sequence in one piece.
constexpr int kEscapeDelayMs = 25;
constexpr int kLoneEscapeMs = 5;
constexpr uint8_t kEscape = 0x1B;
constexpr int kNoTimeout = -1;
// A paste whose end marker never came ends after this long a silence.
constexpr auto kPasteQuiet = std::chrono::milliseconds(1000);
constexpr size_t kReadChunk = 4096;
constexpr size_t kMaxDrained = 65536;
// Bracketed paste; kitty's keyboard protocol: the query for its flags,
// pushing the flags we want (every key as a report, with its releases, its
// shifted key and its text) and popping them; focus reports, as a Shift
// held while the focus went elsewhere is never reported released.
constexpr char kPasteOn[] = "\x1b[?2004h";
constexpr char kPasteOff[] = "\x1b[?2004l";
constexpr char kProtocolQuery[] = "\x1b[?u";
constexpr char kReportsOn[] = "\x1b[>31u\x1b[?1004h";
constexpr char kReportsOff[] = "\x1b[?1004l\x1b[<u";
constexpr char kReportsSet[] = "\x1b[=31;1u\x1b[?1004h";
// Without a size from the terminal or its type.
constexpr int kDefaultRows = 24;
constexpr int kDefaultColumns = 80;

std::optional<std::pair<int, int>> size_of(int fd) {
  struct winsize size {};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
    return std::nullopt;
  return std::make_pair(static_cast<int>(size.ws_row), static_cast<int>(size.ws_col));
}

// Keys one at a time as typed, unechoed; Ctrl-C and Ctrl-Z keep their
// meaning (a way out, a suspension); Ctrl-S is no key that stops the
// output; Return comes as CR, and a line feed goes out as itself.
struct termios program_modes(struct termios modes) {
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  modes.c_lflag |= ISIG;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

void set_modes(int fd, const struct termios& modes) {
  while (tcsetattr(fd, TCSADRAIN, &modes) != 0 && errno == EINTR) {
  }
}

}  // namespace

std::optional<std::pair<int, int>> terminal_size() {
  int fd = open(kTerminal, O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  auto size = size_of(fd);
  close(fd);
  return size;
}

TerminalScreen::TerminalScreen(bool utf8) : decoder_(utf8) {
  try {
    open_terminal();
  } catch (const std::runtime_error&) {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    in_ = out_ = -1;
    throw;
  }
  taken_ = true;
  take_size();
  sink_.fd = out_;
  frames_ = std::make_unique<FramePresenter>(strings_, sink_);
  frames_->reset(rows_, columns_);
  enter();
}

void TerminalScreen::open_terminal() {
  in_ = open(kTerminal, O_RDONLY | O_NOCTTY | O_CLOEXEC);
  out_ = open(kTerminal, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (in_ < 0 || out_ < 0 || tcgetattr(out_, &shell_modes_) != 0) {
    throw std::runtime_error("no terminal to show the screen on");
  }
  strings_ = terminal_type_strings(out_);
  program_modes_ = program_modes(shell_modes_);
}

void TerminalScreen::take_size() {
  auto size = size_of(out_);
  rows_ = size ? size->first : strings_.type_rows > 0 ? strings_.type_rows : kDefaultRows;
  columns_ = size                        ? size->second
             : strings_.type_columns > 0 ? strings_.type_columns
                                         : kDefaultColumns;
}

// The alternate screen without a cursor, in the program's modes; the next
// frame clears it. A stop from the terminal leaves it the same way it is
// left at the end.
void TerminalScreen::enter() {
  set_modes(out_, program_modes_);
  // A stop from the terminal popped our flags and pushed them again when
  // continued; after one from elsewhere they are only set again, so that
  // pushes and pops stay even.
  sink_.before = strings_.smcup + strings_.civis + kPasteOn;
  if (decoder_.key_reports()) sink_.before += kReportsSet;
  if (!protocol_asked_) sink_.before += kProtocolQuery;
  protocol_asked_ = true;
  set_aside_for_stops();
}

void TerminalScreen::set_aside_for_stops() {
  suspend_terminal_as(out_, shell_modes_, program_modes_, leaving_bytes(),
                      strings_.smcup + strings_.civis + modes_on());
}

// kitty keeps a stack of flags for each screen: ours are pushed and popped
// on the alternate one.
std::string TerminalScreen::modes_on() const {
  return std::string(kPasteOn) + (decoder_.key_reports() ? kReportsOn : "");
}

std::string TerminalScreen::modes_off() const {
  return (decoder_.key_reports() ? kReportsOff : "") + std::string(kPasteOff);
}

// The terminal answered the query: it speaks the protocol.
void TerminalScreen::start_key_reports() {
  if (decoder_.key_reports()) return;
  decoder_.set_key_reports(true);
  sink_.write(kReportsOn);
  set_aside_for_stops();
}

// What the terminal would have done with these keys itself, were they not
// reports: the signal, to the whole foreground job.
bool TerminalScreen::raised_signal(const PcKey& key) {
  if (!decoder_.key_reports() || key.scan != 0 || key.text != 0 || key.character == 0) return false;
  if ((shell_modes_.c_lflag & ISIG) == 0) return false;
  int signal_number = 0;
  if (key.character == shell_modes_.c_cc[VINTR]) signal_number = SIGINT;
  if (key.character == shell_modes_.c_cc[VQUIT]) signal_number = SIGQUIT;
  if (key.character == shell_modes_.c_cc[VSUSP]) signal_number = SIGTSTP;
  if (signal_number == 0) return false;
  const pid_t job = tcgetpgrp(in_);
  if (job <= 0 || kill(-job, signal_number) != 0) raise(signal_number);
  return true;
}

// For whoever uses the terminal next: its keyboard and paste modes, its
// whole screen as scroll region, normal colours, the cursor on the last row
// and shown, the screen it had.
std::string TerminalScreen::leaving_bytes() const {
  std::string bytes = modes_off();
  if (!strings_.csr.empty()) bytes += with_parameters(strings_.csr, 0, rows_ - 1);
  bytes += strings_.sgr0 + with_parameters(strings_.cup, rows_ - 1, 0) + strings_.el;
  return bytes + strings_.cnorm + strings_.rmcup;
}

TerminalScreen::~TerminalScreen() { restore(); }

void TerminalScreen::restore() {
  if (!taken_) return;
  taken_ = false;
  suspend_plainly();
  sink_.write(frames_->leave() + modes_off() + strings_.cnorm + strings_.rmcup);
  set_modes(out_, shell_modes_);
  close(in_);
  close(out_);
  in_ = out_ = -1;
}

// The frame never goes past the terminal's edge, where it would wrap and
// scroll: a size that changed with a signal not taken yet is taken here.
// Without one it is the size last taken (the terminal signals every
// change; one while stopped is taken on resume).
void TerminalScreen::present(const FrameRows& frame) {
  if (!taken_) return;
  if (terminal_size_may_have_changed()) {
    auto size = size_of(out_);
    if (size && (size->first != rows_ || size->second != columns_)) resize();
  }
  frames_->present(frame);
}

void TerminalScreen::DeviceSink::write(std::string_view bytes) {
  if (!before.empty()) {
    before += bytes;
    std::string all = std::move(before);
    before.clear();
    write(all);
    return;
  }
  write_all(fd, bytes);  // on an error the terminal is gone; reading keys will tell
}

TerminalInput TerminalScreen::read(int timeout_ms, bool for_wait) {
  if (!taken_) return {};
  if (keys_.empty()) {
    switch (read_bytes(wait_ms(timeout_ms))) {
      case Bytes::READ:
        decode_bytes(for_wait);
        break;
      case Bytes::SILENT:
        return silence();
      case Bytes::ENDED:
        return {};
      case Bytes::INTERRUPTED:
        return {TerminalInput::OTHER, {}};
    }
  }
  if (keys_.empty()) return {TerminalInput::OTHER, {}};
  TerminalInput input = keys_.front();
  keys_.pop_front();
  return input;
}

// Every byte is decoded as it comes, so that the Shift keys' state, the
// signal keys and the protocol's answer take effect at once. The first key
// of a wait's read is the one waited for; the rest of it is a burst.
void TerminalScreen::decode_bytes(bool for_wait) {
  bool first = true;
  for (uint8_t byte : bytes_) {
    auto key = decoder_.feed(byte);
    if (decoder_.take_protocol_answer()) start_key_reports();
    if (!key || raised_signal(*key)) continue;
    keys_.push_back({TerminalInput::KEY, *key, for_wait && !first});
    first = false;
  }
}

int TerminalScreen::wait_bound_ms(int timeout_ms) const {
  if (decoder_.waiting() == KeyDecoder::Waiting::NOTHING) return timeout_ms;
  const int bound = wait_ms(kNoTimeout);
  return timeout_ms < 0 ? bound : std::min(timeout_ms, bound);
}

// A wait without end (a negative `timeout_ms`) still ends in time to take
// an escape sequence or a paste that was cut short.
int TerminalScreen::wait_ms(int timeout_ms) const {
  switch (decoder_.waiting()) {
    case KeyDecoder::Waiting::NOTHING:
      return timeout_ms;
    case KeyDecoder::Waiting::SEQUENCE: {
      const bool lone = !bytes_.empty() && bytes_.back() == kEscape;
      return lone ? kLoneEscapeMs : kEscapeDelayMs;
    }
    case KeyDecoder::Waiting::PASTE:
      break;
  }
  const auto quiet_left = kPasteQuiet - (std::chrono::steady_clock::now() - last_byte_time_);
  const int quiet_ms = static_cast<int>(
      std::max<int64_t>(std::chrono::ceil<std::chrono::milliseconds>(quiet_left).count(), 0));
  return timeout_ms < 0 ? quiet_ms : std::min(timeout_ms, quiet_ms);
}

TerminalInput TerminalScreen::silence() {
  switch (decoder_.waiting()) {
    case KeyDecoder::Waiting::NOTHING:
      return {};
    case KeyDecoder::Waiting::PASTE:
      if (std::chrono::steady_clock::now() - last_byte_time_ < kPasteQuiet) return {};
      break;
    case KeyDecoder::Waiting::SEQUENCE:
      break;
  }
  if (auto key = decoder_.silence()) return {TerminalInput::KEY, *key};
  return {TerminalInput::OTHER, {}};
}

TerminalScreen::Bytes TerminalScreen::read_bytes(int timeout_ms) {
  struct pollfd terminal {
    in_, POLLIN, 0
  };
  int ready = poll_or_signal(&terminal, 1, timeout_ms);
  if (ready < 0) return errno == EINTR ? Bytes::INTERRUPTED : Bytes::ENDED;
  if (ready == 0) return Bytes::SILENT;
  bytes_.resize(kReadChunk);
  ssize_t n = ::read(in_, bytes_.data(), kReadChunk);
  bytes_.resize(n > 0 ? static_cast<size_t>(n) : 0);
  if (n > 0) {
    last_byte_time_ = std::chrono::steady_clock::now();
    return Bytes::READ;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return Bytes::INTERRUPTED;
  return Bytes::ENDED;
}

void TerminalScreen::take_pending_input() {
  if (taken_ && read_bytes(0) == Bytes::READ) decode_bytes(false);
}

// What the terminal sent meanwhile is decoded (a signal key or a Shift
// released among it still counts) and dropped, up to a bound; past it the
// terminal's queue is emptied unread. A queue seen empty needs no emptying.
void TerminalScreen::drop_typed_keys(bool keep_burst) {
  if (!taken_) return;
  Bytes last = Bytes::READ;
  for (size_t drained = 0; drained < kMaxDrained && (last = read_bytes(0)) == Bytes::READ;
       drained += bytes_.size()) {
    decode_bytes(false);
  }
  if (last != Bytes::SILENT) tcflush(in_, TCIFLUSH);
  keys_.erase(std::remove_if(keys_.begin(), keys_.end(),
                             [&](const TerminalInput& key) { return !keep_burst || !key.burst; }),
              keys_.end());
}

void TerminalScreen::resize() {
  if (!taken_) return;
  take_size();
  frames_->reset(rows_, columns_);
  set_aside_for_stops();
}

void TerminalScreen::repaint() {
  if (taken_) frames_->reset(rows_, columns_);
}

// The shell may have set its own modes and screen meanwhile: ours again,
// and the frame drawn whole on a cleared terminal, at the size it has now.
void TerminalScreen::resume() {
  if (!taken_) return;
  take_size();
  frames_->reset(rows_, columns_);
  enter();
}

}  // namespace vokri
