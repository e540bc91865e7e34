// The simulator's files: standard input read whole, and the outputs, each
// byte and snapshot written as it comes.
#pragma once

#include <fstream>
#include <optional>
#include <string>

#include "machine/host/sim/options.h"
#include "machine/host/sim/snapshot.h"

namespace vokri {

// Throws SimOptionError when the file can't be read.
std::string read_input_file(const std::string& path);

class SimFiles {
 public:
  // Creates the output files named in `options`; throws SimOptionError when
  // one can't be created.
  explicit SimFiles(const SimOptions& options);

  bool wants_snapshots() const;
  void console(uint8_t byte);
  void printer(uint8_t byte);
  // The dump line, and the picture PREFIX-N.png.
  void snapshot(const Snapshot& snapshot, const Pc& pc);
  // Flushes and closes; returns what went wrong on the way, or "".
  std::string close();

 private:
  static constexpr size_t kPendingBytes = 64 * 1024;
  struct Output {
    std::ofstream stream;
    std::string path;
    std::string pending;  // bytes not yet handed to the stream
  };
  static void open(Output& output, const std::optional<std::string>& path);
  void put(Output& output, uint8_t byte);
  void flush(Output& output);
  void note_write_error(const Output& output);
  Output stdout_;
  Output printer_;
  Output dump_;
  std::optional<std::string> png_prefix_;
  std::string error_;  // the first failure
};

}  // namespace vokri
