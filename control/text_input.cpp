#include "control/load_text.h"
#include "machine/services.h"
#include "text/reading.h"

namespace vokri {

namespace {

int read_raw_byte(Services& services, TextInput& input) {
  if (!input.file) return services.standard_input();
  int c = std::fgetc(input.file.get());
  return c == EOF ? -1 : c;
}

}  // namespace

int read_text_byte(Services& services, TextInput& input) {
  while (!input.ended) {
    int c = read_raw_byte(services, input);
    if (c == kDroppedByte) continue;
    if (c < 0 || c == kTextEnd) break;
    return c;
  }
  // Once ended, stays ended: nothing after a Ctrl-Z is ever read.
  input.ended = true;
  return -1;
}

int read_piece(Services& services, TextInput& input, char* buffer, int limit) {
  int length = 0;
  while (length < limit) {
    int c = read_text_byte(services, input);
    if (c < 0) break;
    buffer[length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[length] = '\0';
  return length;
}

int piece_limit(int16_t columns) {
  // A screen wider than the buffer gets 255-byte pieces; a width below 1
  // (never probed on a real screen) still reads, one byte a piece.
  if (columns > kLineBufferBytes - 1) return kLineBufferBytes - 1;
  return columns < 1 ? 1 : columns;
}

}  // namespace vokri
