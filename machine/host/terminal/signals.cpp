#include "machine/host/terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "machine/host/common/process_group.h"

namespace vokri {

namespace {

// The mutable globals: the handlers set the flags, and the stop handler
// reads what suspend_terminal_as left for it.
volatile sig_atomic_t received_signal = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;

// Each handler also writes a byte here: a wait in poll() that watches the
// other end ends at once, even when the signal came just before it began.
int wake_pipe[2] = {-1, -1};

void wake_waits() {
  if (wake_pipe[1] < 0) return;
  const int saved_errno = errno;
  const char byte = 0;
  // A full pipe already wakes the wait.
  [[maybe_unused]] ssize_t written = write(wake_pipe[1], &byte, 1);
  errno = saved_errno;
}

void note_signal(int signal_number) {
  received_signal = signal_number;
  wake_waits();
}
void note_resize(int) {
  resized = 1;
  wake_waits();
}
void note_continue(int) {
  continued = 1;
  wake_waits();
}

void make_wake_pipe() {
  if (wake_pipe[0] >= 0 || pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) == 0) return;
  wake_pipe[0] = wake_pipe[1] = -1;
}

void drain_wake_pipe() {
  char bytes[64];
  while (read(wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

void catch_signal(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

// What the stop handler needs, set with the signal blocked: it may come at
// any time, and can use nothing that allocates.
struct Suspension {
  static constexpr size_t kBytes = 1024;
  int fd = -1;
  termios shell{};
  termios program{};
  char leave[kBytes]{};
  size_t leave_size = 0;
  char enter[kBytes]{};
  size_t enter_size = 0;
};
Suspension suspension;
bool stop_ignored = false;

void set_stop_mask(int how) {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(how, &stop, nullptr);
}

void stop_with_terminal(int);

// The stop itself is the default action, taken with the handler out of the
// way; it returns once the process is continued.
void stop_now() {
  catch_signal(SIGTSTP, SIG_DFL, 0);
  // SIGTSTP is blocked while its handler runs, so this only leaves it pending; the process stops
  // at the unblock below. Blocking it again before the handler returns to its place keeps a second
  // stop from nesting in this one.
  raise(SIGTSTP);
  set_stop_mask(SIG_UNBLOCK);
  set_stop_mask(SIG_BLOCK);
  catch_signal(SIGTSTP, stop_with_terminal, SA_RESTART);
}

void stop_with_terminal(int) {
  // The handler may interrupt code that has yet to read errno from a failed call.
  const int saved_errno = errno;
  const Suspension& s = suspension;
  if (s.fd >= 0) {
    write_all(s.fd, {s.leave, s.leave_size});
    // TCSADRAIN lets the leave bytes go out under the program's modes before the shell's apply.
    tcsetattr(s.fd, TCSADRAIN, &s.shell);
  }
  stop_now();
  if (s.fd >= 0) {
    tcsetattr(s.fd, TCSADRAIN, &s.program);
    write_all(s.fd, {s.enter, s.enter_size});
  }
  errno = saved_errno;
}

size_t copy_bytes(std::string_view bytes, char* to) {
  size_t size = std::min(bytes.size(), Suspension::kBytes);
  std::copy_n(bytes.data(), size, to);
  return size;
}

// Signals that come before a call count as one; one that comes after the flag is cleared is
// reported by the next call.
bool take(volatile sig_atomic_t& flag) {
  if (flag == 0) return false;
  flag = 0;
  return true;
}

// Signals whose default ends the process: they end the run the usual way.
// SIGPIPE stays ignored (a failed write tells of it).
constexpr int kEndingSignals[] = {
    SIGINT,    SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,
    SIGALRM,   SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// A fault of the program itself: nothing may be trusted but the terminal's
// modes and bytes set aside beforehand.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

volatile sig_atomic_t printer_group = -1;

// Async-signal-safe: the terminal as the shell had it, the printer command
// ended before its half job can be submitted.
void give_back_after_crash() {
  const Suspension& s = suspension;
  if (s.fd >= 0) {
    write_all(s.fd, {s.leave, s.leave_size});
    tcsetattr(s.fd, TCSADRAIN, &s.shell);
  }
  const pid_t group = printer_group;
  printer_group = -1;
  end_process_group(group, SIGTERM);
}

void crash(int signal_number) {
  give_back_after_crash();
  reraise_terminal_signal(signal_number);
}

// On its own stack, so that a stack overflow still restores the terminal.
alignas(16) char crash_stack[64 * 1024];

void catch_crashes() {
  stack_t stack{};
  stack.ss_sp = crash_stack;
  stack.ss_size = sizeof crash_stack;
  sigaltstack(&stack, nullptr);
  for (int signal_number : kCrashSignals) {
    struct sigaction action {};
    action.sa_handler = crash;
    action.sa_flags = SA_ONSTACK | SA_NODEFER | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
  }
}

bool ignored_at_start(int signal_number) {
  struct sigaction old_action {};
  sigaction(signal_number, nullptr, &old_action);
  return old_action.sa_handler == SIG_IGN;
}

}  // namespace

}  // namespace vokri

// The sanitizers end a run they found at fault with _exit, not a signal;
// without them linked in this is null.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace vokri {

void install_terminal_signals() {
  make_wake_pipe();
  for (int signal_number : kEndingSignals) {
    if (!ignored_at_start(signal_number)) catch_signal(signal_number, note_signal, 0);
  }
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    if (!ignored_at_start(signal_number)) catch_signal(signal_number, note_signal, 0);
  }
  catch_crashes();
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(give_back_after_crash);
  catch_signal(SIGWINCH, note_resize, SA_RESTART);
  catch_signal(SIGCONT, note_continue, SA_RESTART);
  catch_signal(SIGPIPE, SIG_IGN, 0);
  struct sigaction stop {};
  sigaction(SIGTSTP, nullptr, &stop);
  stop_ignored = stop.sa_handler == SIG_IGN;
}

void suspend_terminal_as(int fd, const termios& shell, const termios& program,
                         std::string_view leave, std::string_view enter) {
  if (stop_ignored) return;
  set_stop_mask(SIG_BLOCK);
  suspension.fd = fd;
  suspension.shell = shell;
  suspension.program = program;
  suspension.leave_size = copy_bytes(leave, suspension.leave);
  suspension.enter_size = copy_bytes(enter, suspension.enter);
  catch_signal(SIGTSTP, stop_with_terminal, SA_RESTART);
  set_stop_mask(SIG_UNBLOCK);
}

void suspend_plainly() {
  if (stop_ignored) return;
  set_stop_mask(SIG_BLOCK);
  suspension.fd = -1;
  catch_signal(SIGTSTP, SIG_DFL, 0);
  set_stop_mask(SIG_UNBLOCK);
}

// Also runs inside the stop handler, so it may use only async-signal-safe calls such as write.
void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

int pending_terminal_signal() { return received_signal; }
void note_printer_group(pid_t group) { printer_group = group; }
bool take_terminal_resized() { return take(resized); }
bool take_continued() { return take(continued); }
bool terminal_size_may_have_changed() { return resized != 0 || continued != 0; }

int poll_or_signal(pollfd* fds, nfds_t count, int timeout_ms) {
  constexpr nfds_t kMost = 3;
  if (timeout_ms == 0 || wake_pipe[0] < 0 || count > kMost) return poll(fds, count, timeout_ms);
  pollfd all[kMost + 1];
  std::copy_n(fds, count, all);
  all[count] = {wake_pipe[0], POLLIN, 0};
  int ready = poll(all, count + 1, timeout_ms);
  std::copy_n(all, count, fds);
  if (ready <= 0 || all[count].revents == 0) return ready;
  drain_wake_pipe();
  if (--ready > 0) return ready;
  errno = EINTR;
  return -1;
}

void reraise_terminal_signal(int signal_number) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal_number);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal_number);
}

}  // namespace vokri
