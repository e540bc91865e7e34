// Ending a command with every process it started (its own process group),
// also from a signal handler.
#pragma once

#include <sys/types.h>

namespace vokri {

// How long a process group may take to end on a signal it was sent.
constexpr int kProcessGroupGraceMs = 2000;

// Sends `signal_number` (and SIGCONT, for a process that stopped) to the
// group that `leader` leads, reaps the leader, and gives whatever is left
// of the group SIGKILL after `grace_ms`, so that nothing of it outlives the
// call by more than that. Async-signal-safe.
void end_process_group(pid_t leader, int signal_number, int grace_ms = kProcessGroupGraceMs);

}  // namespace vokri
