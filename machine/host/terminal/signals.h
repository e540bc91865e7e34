// The signals that end vokri on a terminal (SIGINT, SIGTERM, SIGHUP, SIGQUIT
// and every other whose default action ends a process): the handler only
// notes the signal, and the host ends the run through the usual way out, so
// the terminal is restored first. A crash (SIGSEGV, SIGBUS, SIGABRT, ...)
// restores the terminal from what the last suspend_terminal_as set aside,
// ends the printer command, and ends the process by the same signal.
#pragma once

#include <poll.h>
#include <sys/types.h>
#include <termios.h>

#include <string_view>

namespace vokri {

// Installs the handlers (not for a signal that was ignored when we started,
// as under nohup), without SA_RESTART so that a blocked read returns, and
// ignores SIGPIPE: a printer command or a reader of standard output that
// goes away shows as a failed write.
void install_terminal_signals();
// The signal received, or 0.
int pending_terminal_signal();
// The printer command's process group, for a crash to end (-1: none).
void note_printer_group(pid_t group);
// Whether the terminal changed size (SIGWINCH), or the process was continued
// after a stop (SIGCONT), since the last call. These two handlers restart
// interrupted calls, so that a file being read is not cut short; poll()
// still returns early.
bool take_terminal_resized();
bool take_continued();
// Whether either came and was not taken yet.
bool terminal_size_may_have_changed();
// poll() that also ends, as if interrupted (-1, EINTR), when a signal is
// caught: also one that came after the caller last looked at the flags and
// before the wait began. Every caught signal ends at most one wait this way
// on top of the one it interrupted. At most three `fds`.
int poll_or_signal(pollfd* fds, nfds_t count, int timeout_ms);
// A stop from the terminal (Ctrl-Z) while the screen is shown: first
// `leave` is written to `fd` and the `shell` modes set, then the process
// stops; once continued, the `program` modes are set and `enter` written.
// Each call replaces what the last one set; a stop that was ignored when we
// started stays ignored.
void suspend_terminal_as(int fd, const termios& shell, const termios& program,
                         std::string_view leave, std::string_view enter);
// The terminal is no longer ours: a stop just stops.
void suspend_plainly();
// All of `bytes` to `fd`, again after an interrupted call; it stops at an
// error. Safe in a signal handler.
void write_all(int fd, std::string_view bytes);
// After the terminal is restored: ends the process by the signal as its
// default action would, so the parent sees it. Returns when that fails.
void reraise_terminal_signal(int signal_number);

}  // namespace vokri
