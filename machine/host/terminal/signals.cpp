#include "machine/host/terminal/signals.h"

#include <signal.h>

#include <array>

namespace vokri {

namespace {

// The mutable globals: a signal handler can do no more than set them.
volatile sig_atomic_t received_signal = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;

void note_signal(int signal_number) { received_signal = signal_number; }
void note_resize(int) { resized = 1; }
void note_continue(int) { continued = 1; }

void catch_signal(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

bool take(volatile sig_atomic_t& flag) {
  if (flag == 0) return false;
  flag = 0;
  return true;
}

constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

}  // namespace

void install_terminal_signals() {
  for (int signal_number : kEndingSignals) {
    struct sigaction old_action {};
    sigaction(signal_number, nullptr, &old_action);
    if (old_action.sa_handler == SIG_IGN) continue;
    catch_signal(signal_number, note_signal, 0);
  }
  // Ours before curses starts, so curses leaves them to us.
  catch_signal(SIGWINCH, note_resize, SA_RESTART);
  catch_signal(SIGCONT, note_continue, SA_RESTART);
  catch_signal(SIGPIPE, SIG_IGN, 0);
}

int pending_terminal_signal() { return received_signal; }
bool take_terminal_resized() { return take(resized); }
bool take_continued() { return take(continued); }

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
