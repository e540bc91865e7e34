#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "machine/host/terminal/terminal_screen.h"

namespace vokri {
namespace {

// The terminal side of a pty: what the child writes is drained, and the
// bytes of each step go to it in one write when the child asks.
struct Step {
  char asks;          // the child's word on the control pipe
  std::string bytes;  // what the terminal then sends, in one write
};

// Runs `child` with the pty as its terminal; true when it exits 0.
template <typename Child>
bool run_with_terminal(const std::vector<Step>& steps, Child child) {
  int control[2];
  if (pipe(control) != 0) return false;
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return false;
  if (pid == 0) {
    close(control[0]);
    setenv("TERM", "xterm", 1);
    auto ask = [&](char word) {
      if (write(control[1], &word, 1) != 1) _exit(3);
    };
    _exit(child(ask) ? 0 : 1);
  }
  close(control[1]);
  size_t next = 0;
  for (;;) {
    pollfd fds[2] = {{master, POLLIN, 0}, {control[0], POLLIN, 0}};
    if (poll(fds, 2, 10000) <= 0) break;
    char buffer[4096];
    if ((fds[0].revents & (POLLIN | POLLHUP)) != 0 && read(master, buffer, sizeof buffer) <= 0 &&
        (fds[1].revents & POLLIN) == 0)
      break;
    if ((fds[1].revents & POLLIN) != 0) {
      char word = 0;
      if (read(control[0], &word, 1) != 1) break;
      if (next < steps.size() && steps[next].asks == word) {
        const std::string& bytes = steps[next++].bytes;
        if (write(master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) break;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  close(control[0]);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

uint8_t next_character(TerminalScreen& screen) {
  for (int i = 0; i < 50; ++i) {
    TerminalInput input = screen.read(100, true);
    if (input.kind == TerminalInput::KEY)
      return input.key.character ? input.key.character : input.key.scan;
  }
  return 0;
}

// Keys that come in one read are each taken after the flush before each
// wait; keys that came in reads while the system was busy are dropped by it.
TEST(TerminalScreen, KeepsABurstAcrossTheFlushAndDropsWhatCameMeanwhile) {
  const std::vector<Step> steps = {
      {'B', "xyz"},  // one write: one read
      {'D', "k"},    // while the system draws, two writes
      {'E', "l"},
      {'W', "m"},  // after the flush
  };
  EXPECT_TRUE(run_with_terminal(steps, [](auto ask) {
    TerminalScreen screen(true);
    ask('B');
    std::string got(1, static_cast<char>(next_character(screen)));
    for (int i = 0; i < 2; ++i) {
      screen.drop_typed_keys(true);
      got += static_cast<char>(next_character(screen));
    }
    ask('D');
    usleep(100 * 1000);
    ask('E');
    usleep(200 * 1000);
    screen.drop_typed_keys(true);
    ask('W');
    got += static_cast<char>(next_character(screen));
    screen.restore();
    return got == "xyzm";
  }));
}

}  // namespace
}  // namespace vokri
