#include "control/load_text.h"

#include <cstring>
#include <new>

namespace vokri {

void load_text(const Loader& loader, TextInput& input) {
  ProgramRecords& program = loader.program;
  program.line_storage.reserve(kMaxLines);
  char buffer[kLineBufferBytes];
  int limit = piece_limit(loader.columns);
  int stored = 0;
  while (stored < kMaxLines) {
    if (read_piece(loader.services, input, buffer, limit) == 0) break;
    // A zero byte in the piece ends the copy there.
    size_t length = std::strlen(buffer);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy == nullptr) break;
    std::memcpy(copy, buffer, length + 1);
    program.line_storage.emplace_back(copy);
    program.line_table[static_cast<size_t>(stored++)] = copy;
  }
  program.last_line = static_cast<int16_t>(stored - 1);
  if (stored < kMaxLines) program.line_table[static_cast<size_t>(stored)] = nullptr;
}

}  // namespace vokri
