#include <cstring>

#include "control/load_text.h"
#include "machine/services.h"
#include "text/reading.h"

namespace vokri {

int read_text_byte(Services& services, TextInput& input) {
  while (!input.ended) {
    int c = services.standard_input();
    if (c == kDroppedByte) continue;
    input.failed = c == kReadError;
    if (c < 0 || c == kTextEnd) break;
    return c;
  }
  // Once ended, stays ended: nothing after a Ctrl-Z is ever read.
  input.ended = true;
  return -1;
}

bool append_text(std::string& text, const char* bytes, std::size_t size) {
  const auto* stop = static_cast<const char*>(std::memchr(bytes, kTextEnd, size));
  const char* end = stop != nullptr ? stop : bytes + size;
  for (const char* p = bytes; p < end;) {
    const auto* cr =
        static_cast<const char*>(std::memchr(p, kDroppedByte, static_cast<size_t>(end - p)));
    const char* run_end = cr != nullptr ? cr : end;
    text.append(p, static_cast<size_t>(run_end - p));
    p = cr != nullptr ? cr + 1 : end;
  }
  return stop == nullptr;
}

bool keep_as_text(std::string& text) {
  const std::size_t stop = text.find(static_cast<char>(kTextEnd));
  if (stop != std::string::npos) text.resize(stop);
  // The runs between dropped bytes move down as wholes, found as append_text
  // finds them; a text without any is not written at all.
  const std::size_t size = text.size();
  std::size_t out = text.find(static_cast<char>(kDroppedByte));
  for (std::size_t in = out; in < size;) {
    ++in;  // past the dropped byte
    const auto* next =
        static_cast<const char*>(std::memchr(text.data() + in, kDroppedByte, size - in));
    const std::size_t run_end =
        next != nullptr ? static_cast<std::size_t>(next - text.data()) : size;
    std::memmove(text.data() + out, text.data() + in, run_end - in);
    out += run_end - in;
    in = run_end;
  }
  if (out != std::string::npos) text.resize(out);
  return stop == std::string::npos;
}

}  // namespace vokri
