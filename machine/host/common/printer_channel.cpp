#include "machine/host/common/printer_channel.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "machine/host/common/process_group.h"

extern char** environ;

namespace vokri {

namespace {

// A gathered line longer than this goes out in parts: a line of bit images
// can be long, and the bytes must not wait for long.
constexpr size_t kMaxPending = 4096;
// Of the command's output, only the start is shown to the user.
constexpr size_t kMaxCommandOutput = 2048;

std::string system_error(int error) { return std::strerror(error); }

std::string read_start(int fd) {
  std::string text(kMaxCommandOutput, '\0');
  ssize_t n = pread(fd, text.data(), text.size(), 0);
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return text;
}

}  // namespace

PrinterTarget printer_target(const std::optional<std::string>& setting) {
  if (!setting || setting->empty()) return {PrinterTarget::DEFAULT_PRINTER, "lp -o raw"};
  if ((*setting)[0] == '|') return {PrinterTarget::COMMAND, setting->substr(1)};
  return {PrinterTarget::FILE, *setting};
}

PrinterChannel::PrinterChannel(PrinterTarget target, std::function<bool()> interrupted,
                               std::function<void(pid_t)> group_changed)
    : target_(std::move(target)),
      interrupted_(std::move(interrupted)),
      group_changed_(std::move(group_changed)) {}

void PrinterChannel::set_child(pid_t child) {
  child_ = child;
  if (group_changed_) group_changed_(child);
}

PrinterChannel::~PrinterChannel() {
  if (!close() && given_up()) abandon(SIGTERM);
}

bool PrinterChannel::writes_to(const struct stat& file) const {
  struct stat target {};
  return target_.kind == PrinterTarget::FILE && ::stat(target_.name.c_str(), &target) == 0 &&
         target.st_dev == file.st_dev && target.st_ino == file.st_ino;
}

bool PrinterChannel::given_up() const { return interrupted_ && interrupted_(); }

bool PrinterChannel::put(uint8_t byte) {
  if (failed()) return false;
  if (!opened_ && !open()) return false;
  pending_.push_back(static_cast<char>(byte));
  if (byte == '\n' || pending_.size() >= kMaxPending) return flush();
  return true;
}

bool PrinterChannel::open() {
  opened_ = true;
  switch (target_.kind) {
    case PrinterTarget::FILE:
      return open_file();
    case PrinterTarget::COMMAND:
      if (target_.name.empty()) {
        fail("VOKRI_PRN names no command after '|'");
        return false;
      }
      return start_command({"/bin/sh", "-c", target_.name}, false);
    case PrinterTarget::DEFAULT_PRINTER:
      return start_command({"lp", "-o", "raw"}, true);
  }
  return false;
}

// A regular file (or a new one) holds one job: it is truncated. A device or
// FIFO is written as it is.
bool PrinterChannel::open_file() {
  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
  struct stat status {};
  if (stat(target_.name.c_str(), &status) != 0 || S_ISREG(status.st_mode)) {
    flags |= O_CREAT | O_TRUNC;
  }
  do {
    fd_ = ::open(target_.name.c_str(), flags, 0666);
  } while (fd_ < 0 && errno == EINTR && !given_up());
  if (fd_ < 0) {
    fail("can't open the printer " + description() + ": " + system_error(errno));
    return false;
  }
  return true;
}

bool PrinterChannel::start_command(const std::vector<std::string>& argv, bool search_path) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    fail("can't start the printer " + description() + ": " + system_error(errno));
    return false;
  }
  output_fd_ = memfd_create("vokri-printer-output", MFD_CLOEXEC);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
  // The command's own output must not reach the screen while it is shown.
  if (output_fd_ >= 0) {
    posix_spawn_file_actions_adddup2(&actions, output_fd_, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output_fd_, STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  // We ignore SIGPIPE; the command gets the usual behaviour back. Its own
  // process group lets abandon() reach whatever the shell starts.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  int error = search_path
                  ? posix_spawnp(&child_, args[0], &actions, &attributes, args.data(), environ)
                  : posix_spawn(&child_, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(pipe_fds[0]);
  if (error != 0) {
    set_child(-1);
    ::close(pipe_fds[1]);
    fail("can't start the printer " + description() + ": " + system_error(error));
    return false;
  }
  set_child(child_);
  fd_ = pipe_fds[1];
  return true;
}

bool PrinterChannel::flush() {
  size_t sent = 0;
  while (sent < pending_.size()) {
    ssize_t n = write(fd_, pending_.data() + sent, pending_.size() - sent);
    if (n >= 0) {
      sent += static_cast<size_t>(n);
    } else if (errno == EINTR && !given_up()) {
      continue;
    } else if (errno == EPIPE) {
      fail("the printer " + description() + " stopped reading");
      return false;
    } else {
      fail("can't write to the printer " + description() + ": " + system_error(errno));
      return false;
    }
  }
  pending_.clear();
  return true;
}

bool PrinterChannel::close() {
  if (fd_ >= 0) {
    if (!failed()) flush();
    // The end of its input would tell the command the job is whole: after a
    // signal, abandon() ends the command first.
    if (child_ >= 0 && given_up()) return false;
    if (::close(fd_) != 0 && !failed() && errno != EINTR) {
      fail("can't write to the printer " + description() + ": " + system_error(errno));
    }
    fd_ = -1;
  }
  if (child_ >= 0) finish_command();
  return !failed();
}

bool PrinterChannel::finish_command() {
  // Its input is closed: whatever happens now, the job is whole.
  if (group_changed_) group_changed_(-1);
  int status = 0;
  pid_t waited;
  for (;;) {
    waited = waitpid(child_, &status, 0);
    if (waited >= 0 || errno != EINTR) break;
    // The command is left to abandon().
    if (given_up()) return false;
  }
  child_ = -1;
  if (output_fd_ >= 0) {
    command_output_ = read_start(output_fd_);
    ::close(output_fd_);
    output_fd_ = -1;
  }
  std::string ending;
  if (waited < 0) {
    ending = "was lost: " + system_error(errno);
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    ending = "failed with exit status " + std::to_string(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    ending = "was ended by signal " + std::to_string(WTERMSIG(status));
  }
  if (ending.empty()) return !failed();
  // A command that stopped reading usually says why in its status.
  if (failed()) {
    error_ += " (it " + ending + ")";
  } else {
    fail("the printer " + description() + " " + ending);
  }
  return false;
}

// The whole group ends before its input does, so that no process of it
// reads the end of a half job and submits it: one that ignores the signal
// gets SIGKILL after a grace period.
void PrinterChannel::abandon(int signal_number) {
  pending_.clear();
  if (child_ >= 0) end_process_group(child_, signal_number);
  set_child(-1);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (output_fd_ >= 0) ::close(output_fd_);
  output_fd_ = -1;
}

void PrinterChannel::fail(const std::string& message) {
  if (error_.empty()) error_ = message;
  pending_.clear();
}

std::string PrinterChannel::description() const {
  switch (target_.kind) {
    case PrinterTarget::FILE:
      return "'" + target_.name + "'";
    case PrinterTarget::COMMAND:
      return "command '" + target_.name + "'";
    case PrinterTarget::DEFAULT_PRINTER:
      return "job 'lp -o raw'";
  }
  return {};
}

}  // namespace vokri
