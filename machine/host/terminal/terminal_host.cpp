#include "machine/host/terminal/terminal_host.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "machine/hardware.h"
#include "machine/host/common/data_dirs.h"
#include "machine/host/terminal/diff.h"
#include "machine/host/terminal/first_contact.h"
#include "machine/host/terminal/frame.h"
#include "machine/host/terminal/geometry.h"
#include "machine/host/terminal/signals.h"

namespace vokri {

namespace {

// While a print run scrolls by, the screen is brought up to date at most
// this often.
constexpr auto kPrintPresentInterval = std::chrono::milliseconds(50);
// A wait with nothing timed to do sleeps until input or a signal comes.
constexpr int kNoTimeout = -1;
// This many reads in a row that return at once (within kAtOnce) without a
// key: the terminal is gone (end of file on it).
constexpr int kDeadTerminalReads = 50;
constexpr auto kAtOnce = std::chrono::milliseconds(50);
constexpr size_t kInputChunk = 65536;
constexpr int kPrinterFailureCode = 1;
constexpr int kNoTerminalCode = 1;

std::string locale_codeset() { return nl_langinfo(CODESET); }

PcConfig config_for_this_terminal() {
  auto size = terminal_size();
  if (!size) return PcConfig{};
  return pc_config_for_terminal(size->first, size->second);
}

std::optional<std::string> real_environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

}  // namespace

TerminalHost::TerminalHost()
    : config_(config_for_this_terminal()),
      utf8_(locale_codeset() == "UTF-8"),
      line_mode_(locale_codeset()),
      printer_(
          printer_target(real_environment("VOKRI_PRN")),
          [] { return pending_terminal_signal() != 0; }, note_printer_group) {}

TerminalHost::~TerminalHost() { finish(); }

void TerminalHost::finish() {
  text_out_ += line_mode_.finish();
  write_text(true);
  if (screen_) {
    // A key that stopped a print run, or typed ahead, is ours, not the
    // shell's.
    screen_->drop_typed_keys();
    screen_->restore();
    screen_.reset();
  }
}

void TerminalHost::check_signal() const {
  if (int signal_number = pending_terminal_signal()) throw ProgramEnd{128 + signal_number};
}

void TerminalHost::fail(const std::string& message) {
  messages_.push_back(message);
  throw ProgramEnd{kNoTerminalCode};
}

void TerminalHost::console_output(uint8_t byte) {
  if (screen_mode_) return;
  text_out_ += line_mode_.feed(byte);
  write_text(false);
}

// On the screen the console's bytes are only shown.
void TerminalHost::console_output_bytes(std::string_view bytes) {
  if (screen_mode_) return;
  for (const char byte : bytes) console_output(static_cast<uint8_t>(byte));
}

// Whole lines go out as they end; the rest when the run waits or ends.
void TerminalHost::write_text(bool everything) {
  size_t end = text_out_.size();
  if (!everything) {
    size_t line_end = text_out_.rfind('\n');
    end = line_end == std::string::npos ? 0 : line_end + 1;
  }
  if (end == 0) return;
  size_t sent = 0;
  while (sent < end && !text_out_broken_) {
    ssize_t n = write(STDOUT_FILENO, text_out_.data() + sent, end - sent);
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR && pending_terminal_signal() == 0) {
      continue;
    } else {
      // A closed pipe or a full disk: the text has nowhere to go.
      text_out_broken_ = true;
    }
  }
  text_out_.erase(0, end);
}

void TerminalHost::screen_changed() {
  if (!screen_mode_ && pc_ && pc_->screen_touched()) enter_screen();
}

void TerminalHost::enter_screen() {
  if (screen_mode_) return;
  text_out_ += line_mode_.finish();
  write_text(true);
  screen_mode_ = true;
  if (before_screen_) before_screen_();
  // Without a usable terminal a print run still prints; only a wait for a
  // key fails, before anything was drawn.
  try {
    screen_ = std::make_unique<TerminalScreen>(utf8_);
    showed_screen_ = true;
    // The terminal may have changed size since the PC was made.
    note_terminal_size();
  } catch (const TerminalTypeError& error) {
    no_screen_reason_ = error.what();
  } catch (const std::runtime_error&) {
    no_screen_reason_ = "vokri: no terminal to read keys from (/dev/tty can't be opened)";
  }
}

// Only the cells the PC changed are read again, and only the rows the
// monitor has something new for are built again; with nothing changed,
// nothing is done.
void TerminalHost::present() {
  if (!screen_ || !pc_ || !monitor_) return;
  last_present_ = std::chrono::steady_clock::now();
  if (monitor_->update(*pc_).empty() && !frame_stale_) return;
  frame_stale_ = false;
  const Screen& console = monitor_->console();
  const bool renumbered = widths_.follow_locale() || renumbered_;
  renumbered_ = false;
  screen_->present(FrameRows{console.rows, console.columns, &monitor_->row_versions(), renumbered,
                             [&](int row, Screen& frame) {
                               terminal_frame_row(console, row, monitor_->row_glyphs(row),
                                                  monitor_->inked(), widths_, frame);
                             }});
}

std::optional<std::string> TerminalHost::environment(const std::string& name) {
  return real_environment(name.c_str());
}

// Someone who typed "vokri" alone sees a silent wait without this.
void TerminalHost::hint_typed_input() {
  if (input_hinted_) return;
  input_hinted_ = true;
  struct termios modes {};
  if (input_fd_ != STDIN_FILENO || !isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &modes) != 0)
    return;
  if (auto hint = typed_input_hint(modes.c_cc[VEOF])) {
    std::string line = *hint + "\n";
    if (write(STDERR_FILENO, line.data(), line.size()) < 0) return;
  }
}

// One read of standard input into the buffer, when it is empty; without
// `wait` only when bytes (or the end) are there. The read waits in poll(),
// so that a signal ends it also when it came just before; while the screen
// is shown the terminal is read during a long wait, so its keys and Ctrl-C
// are not left until the producer writes again.
void TerminalHost::read_input(bool wait) {
  while (input_next_ == input_buffer_.size() && !input_ended_) {
    write_text(true);
    hint_typed_input();
    if (!idle(wait ? kNoTimeout : 0, true)) {
      if (!wait) return;
      if (screen_) screen_->take_pending_input();
      check_signal();
      continue;
    }
    input_buffer_.resize(kInputChunk);
    input_next_ = 0;
    ssize_t n = read(input_fd_, input_buffer_.data(), kInputChunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      input_buffer_.clear();
      check_signal();
      if (!wait) return;
      continue;
    }
    input_buffer_.resize(n > 0 ? static_cast<size_t>(n) : 0);
    input_ended_ = n <= 0;
    input_failed_ = n < 0;
  }
}

int TerminalHost::standard_input() {
  read_input(true);
  if (input_next_ == input_buffer_.size()) return input_failed_ ? kReadError : -1;
  return input_buffer_[input_next_++];
}

// Text typed at the terminal is read whole, as before the screen is taken:
// the screen would read the same terminal.
size_t TerminalHost::standard_input_ready() {
  if (!input_typed_) input_typed_ = isatty(input_fd_) != 0;
  if (*input_typed_) return SIZE_MAX;
  input_streamed_ = true;
  read_input(false);
  if (input_next_ < input_buffer_.size()) return input_buffer_.size() - input_next_;
  return input_ended_ ? 1 : 0;
}

size_t TerminalHost::standard_input_now(char* out, size_t size, char last) {
  if (standard_input_ready() == 0) return 0;
  if (*input_typed_) read_input(true);
  const uint8_t* from = input_buffer_.data() + input_next_;
  size_t got = std::min(size, input_buffer_.size() - input_next_);
  if (const void* stop = std::memchr(from, static_cast<uint8_t>(last), got))
    got = static_cast<size_t>(static_cast<const uint8_t*>(stop) - from) + 1;
  std::memcpy(out, from, got);
  input_next_ += got;
  return got;
}

// Standard input redirected from a regular file is read again in blocks
// there, as a named file is, on a descriptor of its own.
OwnedFile TerminalHost::standard_input_file() {
  struct stat input {};
  if (input_fd_ != STDIN_FILENO || fstat(STDIN_FILENO, &input) != 0 || !S_ISREG(input.st_mode))
    return nullptr;
  int fd = dup(STDIN_FILENO);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) close(fd);
  return OwnedFile(file);
}

// A named pipe is polled as standard input is, so it shows as it comes.
bool TerminalHost::read_as_standard_input(OwnedFile& file) {
  struct stat named {};
  const int fd = fileno(file.get());
  if (input_streamed_ || fstat(fd, &named) != 0) return false;
  if (!S_ISFIFO(named.st_mode) && !S_ISSOCK(named.st_mode)) return false;
  input_file_ = std::move(file);
  input_fd_ = fd;
  input_typed_ = false;
  return true;
}

// The system's work waits for standard input: nothing of it has come.
bool TerminalHost::input_awaited() const {
  return input_streamed_ && !input_ended_ && input_next_ == input_buffer_.size();
}

// Waits up to `timeout_ms` (without end when negative) for the terminal, or
// standard input with `for_input`, to have bytes (a signal ends the wait
// too); returns whether
// standard input has. A terminal that hangs up is not waited on.
bool TerminalHost::idle(int timeout_ms, bool for_input) {
  struct pollfd fds[2] = {{for_input ? input_fd_ : -1, POLLIN, 0},
                          {screen_ ? screen_->input_fd() : -1, POLLIN, 0}};
  int ready = poll_or_signal(fds, 2, timeout_ms);
  if (ready <= 0) return false;
  if ((fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && fds[0].revents == 0 && for_input) {
    fds[1].fd = -1;
    ready = poll_or_signal(fds, 2, timeout_ms);
    if (ready <= 0) return false;
  }
  return fds[0].revents != 0;
}

int TerminalHost::ms_until_present() const {
  const auto since = std::chrono::steady_clock::now() - last_present_;
  return static_cast<int>(
      std::chrono::ceil<std::chrono::milliseconds>(kPrintPresentInterval - since).count());
}

void TerminalHost::read_terminal(int timeout_ms, bool waiting_for_key) {
  int dead_reads = 0;
  for (;;) {
    check_signal();
    take_signals();
    // The system redraws only when asked: a key no keyboard has asks it.
    if (waiting_for_key && take_new_screen()) {
      typed_.push_back({PcKey{0, hw::SCAN_NEW_SCREEN}});
      return;
    }
    auto start = std::chrono::steady_clock::now();
    TerminalInput input = screen_->read(timeout_ms, waiting_for_key);
    if (input.kind == TerminalInput::KEY && host_key(input.key)) {
      if (timeout_ms == 0) return;
      continue;
    }
    // A paste is no key that stops a print run.
    if (input.kind == TerminalInput::KEY && (waiting_for_key || !input.key.pasted)) {
      typed_.push_back({input.key, input.burst});
      return;
    }
    if (timeout_ms == 0) return;
    if (input.kind == TerminalInput::OTHER) {
      dead_reads = 0;
      continue;
    }
    bool at_once = std::chrono::steady_clock::now() - start < kAtOnce;
    dead_reads = at_once ? dead_reads + 1 : 0;
    if (dead_reads >= kDeadTerminalReads) fail("vokri: the terminal is gone");
  }
}

// Ctrl-L: the terminal is drawn again from the PC's screen, which stays as
// it is; the system never sees the key.
bool TerminalHost::host_key(const PcKey& key) {
  constexpr uint8_t kCtrlL = 0x0C;
  if (key.character != kCtrlL || key.scan != 0 || key.text != 0 || key.pasted) return false;
  repaint();
  return true;
}

void TerminalHost::repaint() {
  screen_->repaint();
  frame_stale_ = true;
  present();
}

// A stop (kill -STOP, not only Ctrl-Z) may leave the terminal in the
// shell's modes and the screen overwritten, and a resize meanwhile went to
// the shell; a resize asks for another PC screen, or at least a repaint.
void TerminalHost::take_signals() {
  bool continued = take_continued();
  bool resized = take_terminal_resized();
  if (!continued && !resized) return;
  if (continued) screen_->resume();
  if (resized) screen_->resize();
  note_terminal_size();
  frame_stale_ = true;
  present();
}

void TerminalHost::note_terminal_size() {
  PcConfig wanted = pc_config_for_terminal(screen_->rows(), screen_->columns());
  bool same = pc_ && wanted.columns == pc_->columns() && wanted.rows == pc_->rows();
  new_screen_ = same ? std::nullopt : std::optional<PcConfig>(wanted);
}

bool TerminalHost::take_new_screen() {
  if (!new_screen_ || !pc_) return false;
  pc_->set_screen(*new_screen_);
  new_screen_.reset();
  return true;
}

// Keys of a burst stay, to be taken one at a time.
void TerminalHost::flush_keys() {
  check_signal();
  typed_.erase(std::remove_if(typed_.begin(), typed_.end(),
                              [](const TypedKey& typed) { return !typed.burst; }),
               typed_.end());
  if (screen_) screen_->drop_typed_keys(true);
  check_signal();
}

PcKey TerminalHost::wait_key() {
  enter_screen();
  if (!screen_) fail(no_screen_reason_);
  present();
  // What the work draws (a count that grows) is shown as a print run's is,
  // its last change too; work that waits for standard input sleeps until
  // it or a key comes.
  bool unshown = false;
  while (wait_work_ && typed_.empty()) {
    read_terminal(0, true);
    if (!typed_.empty()) break;
    const bool more = wait_work_();
    if (!more) wait_work_ = nullptr;
    unshown = true;
    if (ms_until_present() <= 0) {
      present();
      unshown = false;
    }
    if (more && input_awaited())
      idle(screen_->wait_bound_ms(unshown ? std::max(ms_until_present(), 0) : kNoTimeout), true);
  }
  while (unshown && typed_.empty()) {
    if (ms_until_present() <= 0) {
      present();
      break;
    }
    idle(screen_->wait_bound_ms(ms_until_present()), false);
    read_terminal(0, true);
  }
  while (typed_.empty()) read_terminal(kNoTimeout, true);
  PcKey key = typed_.front().key;
  typed_.pop_front();
  return key;
}

// With Shift held the system repeats its last command without waiting for
// a key: the terminal is read meanwhile for the release (the keys pressed
// meanwhile are dropped by the next flush), and the screen presented at the
// print run's rate.
uint8_t TerminalHost::shift_flags() {
  if (!screen_ || !screen_->key_reports()) return 0;
  check_signal();
  take_signals();
  screen_->take_pending_input();
  check_signal();
  const uint8_t flags = screen_->shift_flags();
  if (flags != 0 && std::chrono::steady_clock::now() - last_present_ >= kPrintPresentInterval)
    present();
  return flags;
}

bool TerminalHost::key_waiting() {
  check_signal();
  if (!screen_) return !typed_.empty();
  if (std::chrono::steady_clock::now() - last_present_ >= kPrintPresentInterval) present();
  if (typed_.empty()) read_terminal(0, false);
  return !typed_.empty();
}

bool TerminalHost::keep_fatal_message(std::string_view message) {
  if (!showed_screen_) return false;
  messages_.emplace_back(message);
  return true;
}

void TerminalHost::printer_output(uint8_t byte) {
  check_signal();
  if (!printer_.put(byte)) throw ProgramEnd{kPrinterFailureCode};
}

std::vector<std::string> TerminalHost::font_directories() { return program_data_directories(); }

bool TerminalHost::printer_overwrites(const std::optional<std::string>& text_file) {
  struct stat text {};
  int found = text_file ? ::stat(text_file->c_str(), &text) : ::fstat(STDIN_FILENO, &text);
  return found == 0 && printer_.writes_to(text);
}

}  // namespace vokri
