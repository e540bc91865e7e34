/*
 * Signals a process group, then polls it in 20 ms steps until it is gone or the grace period is
 * spent and SIGKILL follows.
 */
#include "machine/host/common/process_group.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>

namespace vokri {

namespace {

constexpr int kStepMs = 20;

// A leader that ended stays in its group as a zombie until reaped.
bool group_gone(pid_t leader) {
  int status = 0;
  while (waitpid(leader, &status, WNOHANG) < 0 && errno == EINTR) {
  }
  // Signal 0 only probes; ESRCH means the group has no process left.
  return kill(-leader, 0) != 0 && errno == ESRCH;
}

}  // namespace

void end_process_group(pid_t leader, int signal_number, int grace_ms) {
  // With leader 0, kill(-leader) would signal the caller's own group.
  if (leader <= 0) return;
  const int saved_errno = errno;
  kill(-leader, signal_number);
  kill(-leader, SIGCONT);
  for (int waited = 0; !group_gone(leader); waited += kStepMs) {
    if (waited >= grace_ms) {
      kill(-leader, SIGKILL);
      while (waitpid(leader, nullptr, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    poll(nullptr, 0, kStepMs);
  }
  errno = saved_errno;
}

}  // namespace vokri
