#include "machine/host/terminal/line_mode.h"

#include "chars/chars.h"

namespace vokri {

namespace {

// Visible caret notation (^A, ^?) for a control the terminal must not see.
std::string caret(char32_t c) { return {'^', static_cast<char>(c == 0x7F ? '?' : c + 0x40)}; }

}  // namespace

std::string LineModeConverter::feed(uint8_t byte) {
  // The console consumes escape sequences without showing them: ESC and one
  // printable byte, or ESC [ parameters and a final byte.
  if (escape_ == Escape::STARTED) {
    escape_ = Escape::NONE;
    if (byte == '[') {
      escape_ = Escape::CSI;
      return {};
    }
    if (byte >= 0x20 && byte <= 0x7E) return {};
  } else if (escape_ == Escape::CSI) {
    if (byte >= 0x40 && byte <= 0x7E) escape_ = Escape::NONE;
    if (byte >= 0x20 && byte <= 0x7E) return {};
    escape_ = Escape::NONE;
  }
  return feed_text(byte);
}

std::string LineModeConverter::feed_text(uint8_t byte) {
  if (pending_lead_ >= 0) {
    uint8_t lead = static_cast<uint8_t>(pending_lead_);
    pending_lead_ = -1;
    if (auto c = decoder_.pair(lead, byte)) return show(*c);
    // A broken pair: the lead shows as '?', the byte after it counts alone.
    std::string shown(1, '?');
    shown += feed_text(byte);
    return shown;
  }
  if (sjis::is_lead(byte)) {
    pending_lead_ = byte;
    return {};
  }
  if (byte == 0x1B) {
    escape_ = Escape::STARTED;
    return {};
  }
  if (byte == '\n' || byte == '\r' || byte == '\t') return std::string(1, static_cast<char>(byte));
  if (byte < 0x20 || byte == 0x7F) return caret(byte);
  auto c = decoder_.single(byte);
  return c ? show(*c) : "?";
}

std::string LineModeConverter::finish() {
  escape_ = Escape::NONE;
  if (pending_lead_ < 0) return {};
  pending_lead_ = -1;
  return "?";
}

std::string LineModeConverter::show(char32_t c) {
  if (is_unsafe_code_point(c)) return "?";
  return encoder_.encode(c).value_or("?");
}

}  // namespace vokri
