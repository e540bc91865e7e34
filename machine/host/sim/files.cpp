#include "machine/host/sim/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "machine/host/monitor/png_writer.h"

namespace vokri {

// Read by the system call, so that a directory or a file that fails
// halfway (/proc/self/mem) is a message, not an exception.
std::string read_input_file(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw SimOptionError("--stdin: cannot read " + path + ": " + std::strerror(errno));
  std::string bytes;
  char block[64 * 1024];
  ssize_t n;
  while ((n = ::read(fd, block, sizeof block)) != 0) {
    // A signal that interrupts the call before any data came is no failure: the read is tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, because close may change errno before the message is made.
      int error = errno;
      ::close(fd);
      throw SimOptionError("--stdin: cannot read " + path + ": " + std::strerror(error));
    }
    bytes.append(block, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

namespace {

bool same_file(const struct stat& a, const std::string& path) {
  struct stat b {};
  return ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// An output is truncated before the run: one that is the text (--stdin, or
// a word that names an existing file) would be gone before it was read.
void refuse_output_onto_input(const SimOptions& options, const std::optional<std::string>& output,
                              const char* option) {
  struct stat target {};
  if (!output || ::stat(output->c_str(), &target) != 0) return;
  std::vector<std::string> inputs(options.words.begin(), options.words.end());
  if (options.stdin_file) inputs.push_back(*options.stdin_file);
  for (const std::string& input : inputs) {
    if (input.empty() || input[0] == '-') continue;
    if (same_file(target, input)) {
      throw SimOptionError(std::string(option) + " " + *output + " is the text " + input);
    }
  }
}

}  // namespace

SimFiles::SimFiles(const SimOptions& options) : png_prefix_(options.png_prefix) {
  refuse_output_onto_input(options, options.stdout_file, "--stdout");
  refuse_output_onto_input(options, options.printer_file, "--printer");
  refuse_output_onto_input(options, options.dump_file, "--dump");
  open(stdout_, options.stdout_file);
  open(printer_, options.printer_file);
  open(dump_, options.dump_file);
}

void SimFiles::open(Output& output, const std::optional<std::string>& path) {
  // An output without a path stays closed, and the other methods pass over it.
  if (!path) return;
  output.path = *path;
  output.stream.open(*path, std::ios::binary | std::ios::trunc);
  if (!output.stream) throw SimOptionError("cannot create " + *path + ": " + std::strerror(errno));
}

bool SimFiles::wants_snapshots() const { return dump_.stream.is_open() || png_prefix_.has_value(); }

// Gathered here: a print run hands over every byte alone, and a stream call
// per byte would cost more than the byte.
void SimFiles::put(Output& output, uint8_t byte) {
  if (!output.stream.is_open()) return;
  output.pending.push_back(static_cast<char>(byte));
  // Tested after the byte is added, so a block goes out as soon as it holds 65,536 bytes.
  if (output.pending.size() >= kPendingBytes) flush(output);
}

// The first failure keeps its reason: errno of the write that failed.
void SimFiles::flush(Output& output) {
  errno = 0;
  output.stream.write(output.pending.data(), static_cast<std::streamsize>(output.pending.size()));
  if (!output.stream) note_write_error(output);
  output.pending.clear();
}

void SimFiles::note_write_error(const Output& output) {
  if (!error_.empty()) return;
  error_ = "cannot write " + output.path;
  if (errno != 0) error_ += std::string(": ") + std::strerror(errno);
}

void SimFiles::console(uint8_t byte) { put(stdout_, byte); }

void SimFiles::printer(uint8_t byte) { put(printer_, byte); }

void SimFiles::snapshot(const Snapshot& snapshot, const Pc& pc) {
  if (dump_.stream.is_open()) dump_.stream << snapshot_json(snapshot) << '\n';
  if (!png_prefix_) return;
  std::string path = *png_prefix_ + "-" + std::to_string(snapshot.snap) + ".png";
  std::string failure = write_png(path, monitor_image(pc), vga_palette());
  // Only the first failure is kept; later pictures are still attempted.
  if (!failure.empty() && error_.empty()) error_ = "cannot write " + path + ": " + failure;
}

std::string SimFiles::close() {
  for (Output* output : {&stdout_, &printer_, &dump_}) {
    if (!output->stream.is_open()) continue;
    flush(*output);
    errno = 0;
    output->stream.close();
    if (!output->stream) note_write_error(*output);
  }
  return error_;
}

}  // namespace vokri
