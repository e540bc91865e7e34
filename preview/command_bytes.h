// A command being read: its first byte's offset and the bytes so far, for
// reading its parameters and naming it in a report.
#pragma once

#include <algorithm>

#include "preview/detail.h"

namespace vokri::preview {

struct CommandBytes {
  Printer& printer;
  int64_t offset;
  std::vector<uint8_t> bytes;

  // Reads n more bytes; at the stream's end reports the truncated command.
  bool read(int n) {
    for (int i = 0; i < n; ++i) {
      int c = printer.in.get();
      if (c < 0) {
        printer.reporter.truncated(offset, command_name(bytes));
        return false;
      }
      bytes.push_back(static_cast<uint8_t>(c));
    }
    return true;
  }
  uint8_t at(size_t i) const { return bytes[i]; }
  int word(size_t i) const { return bytes[i] | bytes[i + 1] << 8; }  // low byte first
  void unknown() const { printer.reporter.unknown(offset, command_name(bytes)); }
  void ignored() const {
    std::vector<uint8_t> head(bytes.begin(), bytes.begin() + std::min<size_t>(2, bytes.size()));
    printer.reporter.ignored(offset, command_name(head));
  }
};

}  // namespace vokri::preview
