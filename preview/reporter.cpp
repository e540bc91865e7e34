/*
 * Names commands for messages and writes each distinct message at most once. The reporting methods
 * build a text key and ask first_time, which keeps the set of keys told and a count of those
 * turned away at the cap; finish prints that count.
 */
#include <cstdio>
#include <ostream>

#include "preview/detail.h"

namespace vokri::preview {

// Gives readable words and then the hex bytes: {0x1B, 'J'} becomes "ESC J (1B 4A)".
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
    char h[4];
    std::snprintf(h, sizeof h, "%s%02X", hex.empty() ? "" : " ", b);
    hex += h;
  }
  return words + " (" + hex + ")";
}

bool Reporter::first_time(const std::string& key) {
  // Known keys leave before the cap is tested. A new key past the cap is not stored, so each
  // repeat of it counts again.
  if (told_.count(key)) return false;
  if (told_.size() >= kMaxTold) {
    ++untold_;
    return false;
  }
  told_.insert(key);
  return true;
}

void Reporter::unknown(int64_t offset, const std::string& command) {
  // The offset stays out of the key, so the same command further on is silent.
  if (first_time("unknown " + command))
    out_ << "vokri-preview: unknown command " << command << " at offset " << offset
         << ", not rendered\n";
}

void Reporter::truncated(int64_t offset, const std::string& command) {
  if (first_time("truncated " + command))
    out_ << "vokri-preview: the stream ends inside " << command << " at offset " << offset << '\n';
}

void Reporter::ignored(int64_t offset, const std::string& command) {
  if (first_time("ignored " + command))
    out_ << "vokri-preview: command " << command << " at offset " << offset
         << " has no effect in the preview\n";
}

void Reporter::note(const std::string& message) {
  if (first_time(message)) out_ << "vokri-preview: " << message << '\n';
}

void Reporter::finish() {
  if (untold_ > 0)
    out_ << "vokri-preview: " << untold_ << " more commands the preview can't render, not told ("
         << kMaxTold << " kinds were)\n";
}

}  // namespace vokri::preview
