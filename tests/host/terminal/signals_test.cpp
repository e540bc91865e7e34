#include "machine/host/terminal/signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace vokri {
namespace {

// The handlers are the whole process's: each case runs in a child of its
// own, which exits 0 when every check held, or the number of the first
// that failed.
template <typename Child>
int in_child(Child child) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) _exit(child());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A wait long enough that a signal it missed shows as a timeout (0), not
// as the interruption (-1, EINTR) a caught signal makes of it.
constexpr int kLongMs = 5000;

bool taken(int signal_number) {
  switch (signal_number) {
    case SIGWINCH:
      return take_terminal_resized() && !take_terminal_resized();
    case SIGCONT:
      return take_continued() && !take_continued();
    default:
      return pending_terminal_signal() == signal_number;
  }
}

// The race a plain poll() loses: the signal came after the flags were
// looked at and before the wait began. It ends the next wait at once, and
// only that one.
TEST(TerminalSignals, ASignalJustBeforeAWaitEndsItOnce) {
  for (int signal_number : {SIGWINCH, SIGCONT, SIGINT, SIGTERM, SIGHUP}) {
    EXPECT_EQ(in_child([signal_number] {
                install_terminal_signals();
                int never[2];
                if (pipe(never) != 0) return 10;
                pollfd fds[1] = {{never[0], POLLIN, 0}};
                raise(signal_number);
                if (poll_or_signal(fds, 1, kLongMs) != -1 || errno != EINTR) return 1;
                if (!taken(signal_number)) return 2;
                if (poll_or_signal(fds, 1, 50) != 0) return 3;
                return 0;
              }),
              0)
        << strsignal(signal_number);
  }
}

// Input that is there is told as poll() tells it, the signal's wake taken
// along.
TEST(TerminalSignals, InputAndASignalTogether) {
  EXPECT_EQ(in_child([] {
              install_terminal_signals();
              int input[2];
              if (pipe(input) != 0) return 10;
              pollfd fds[2] = {{-1, POLLIN, 0}, {input[0], POLLIN, 0}};
              if (write(input[1], "k", 1) != 1) return 11;
              raise(SIGWINCH);
              if (poll_or_signal(fds, 2, -1) != 1 || fds[1].revents != POLLIN) return 1;
              char byte = 0;
              if (read(input[0], &byte, 1) != 1) return 12;
              if (poll_or_signal(fds, 2, 50) != 0) return 2;
              raise(SIGCONT);
              if (poll_or_signal(fds, 2, kLongMs) != -1 || errno != EINTR) return 3;
              // A look without waiting takes nothing: the next wait still ends.
              raise(SIGWINCH);
              if (poll_or_signal(fds, 2, 0) != 0) return 4;
              if (poll_or_signal(fds, 2, kLongMs) != -1 || errno != EINTR) return 5;
              return 0;
            }),
            0);
}

}  // namespace
}  // namespace vokri
