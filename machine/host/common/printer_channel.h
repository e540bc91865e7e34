// Where the printer's bytes go: a device or file, a command to pipe to, or
// the default printer as a raw job. Bytes go out unchanged and in order, at
// the latest at the end of each line.
//
// Needs SIGPIPE ignored (the terminal host ignores it), so that a command
// that stops reading shows as a failed write instead of ending the program.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vokri {

struct PrinterTarget {
  enum Kind { FILE, COMMAND, DEFAULT_PRINTER };
  Kind kind = DEFAULT_PRINTER;
  std::string name;  // the file, or the shell command without its '|'
};

// From VOKRI_PRN: unset or empty, the default printer; "|command" a command
// run by /bin/sh -c; anything else a device or file.
PrinterTarget printer_target(const std::optional<std::string>& setting);

class PrinterChannel {
 public:
  // `interrupted` is asked when a write, or the wait for the command, is
  // interrupted by a signal; true gives the job up. `group_changed` is told
  // the command's process group when it starts, and -1 once its job can no
  // longer be cut short (its input closed, or it was ended).
  explicit PrinterChannel(PrinterTarget target, std::function<bool()> interrupted = {},
                          std::function<void(pid_t)> group_changed = {});
  ~PrinterChannel();
  PrinterChannel(const PrinterChannel&) = delete;
  PrinterChannel& operator=(const PrinterChannel&) = delete;

  // Opens the channel at the first byte. False once the channel has failed;
  // error() says why, and later bytes are dropped.
  bool put(uint8_t byte);
  // Sends what is gathered, closes, and waits for the command. False when
  // anything failed since the start. A channel never opened closes fine.
  bool close();
  // The run was ended by `signal_number`: unsent bytes are dropped, and the
  // command, with every process it started, gets the same signal before its
  // input ends; what of it still runs after a grace period of two seconds
  // gets SIGKILL.
  void abandon(int signal_number);

  // Whether the channel is the file `file` stands for (device and inode):
  // only a file or device target can be.
  bool writes_to(const struct stat& file) const;

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // What the command wrote to its standard output and error (lp's request
  // id, a shell's "not found"), for the user once the terminal is back.
  const std::string& command_output() const { return command_output_; }

 private:
  bool given_up() const;
  void set_child(pid_t child);
  bool open();
  bool open_file();
  bool start_command(const std::vector<std::string>& argv, bool search_path);
  bool flush();
  void fail(const std::string& message);
  bool finish_command();
  std::string description() const;

  PrinterTarget target_;
  std::function<bool()> interrupted_;
  std::function<void(pid_t)> group_changed_;
  int fd_ = -1;
  int output_fd_ = -1;  // the command's collected output
  pid_t child_ = -1;
  bool opened_ = false;
  std::string pending_;
  std::string error_;
  std::string command_output_;
};

}  // namespace vokri
