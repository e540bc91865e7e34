/*
 * Names printer commands for messages and writes each message once. The set told_ holds the
 * messages already given, so a command repeated thousands of times in a stream yields one line,
 * with the offset of its first occurrence.
 */
#include <cstdio>
#include <ostream>

#include "preview/detail.h"

namespace vokri::preview {

// The words come first, then the same bytes in hex: 1B 4A gives "ESC J (1B 4A)", and a byte with
// neither a name nor a visible character, such as 07, gives "0x07 (07)".
std::string command_name(const std::vector<uint8_t>& bytes) {
  static const std::map<uint8_t, std::string> controls = {
      {0x1B, "ESC"}, {0x1C, "FS"}, {0x1D, "GS"}, {0x1E, "RS"}, {0x1F, "US"}, {0x00, "NUL"}};
  std::string words, hex;
  for (uint8_t b : bytes) {
    auto it = controls.find(b);
    if (!words.empty()) words += ' ';
    if (it != controls.end())
      words += it->second;
    else if (b > 0x20 && b < 0x7F)
      words += static_cast<char>(b);
    else
      words += "0x" + std::string(1, "0123456789ABCDEF"[b >> 4]) + "0123456789ABCDEF"[b & 15];
    // Room for a space, two hex digits and the terminating zero.
    char h[4];
    std::snprintf(h, sizeof h, "%s%02X", hex.empty() ? "" : " ", b);
    hex += h;
  }
  return words + " (" + hex + ")";
}

void Reporter::unknown(int64_t offset, const std::string& command) {
  // The key starts with the sort of message, so one command can be reported both as unknown and as
  // truncated; the offset stays out of the key, or every occurrence would count as new.
  if (told_.insert("unknown " + command).second)
    out_ << "vokri-preview: unknown command " << command << " at offset " << offset
         << ", not rendered\n";
}

void Reporter::truncated(int64_t offset, const std::string& command) {
  if (told_.insert("truncated " + command).second)
    out_ << "vokri-preview: the stream ends inside " << command << " at offset " << offset << '\n';
}

void Reporter::ignored(int64_t offset, const std::string& command) {
  if (told_.insert("ignored " + command).second)
    out_ << "vokri-preview: command " << command << " at offset " << offset
         << " has no effect in the preview\n";
}

void Reporter::note(const std::string& message) {
  if (told_.insert(message).second) out_ << "vokri-preview: " << message << '\n';
}

}  // namespace vokri::preview
