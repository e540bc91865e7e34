/*
 * Sorts output bytes into console events with a small state machine, one byte at a time. feed()
 * picks the handler by state; ground() starts double-byte characters and escape sequences, and
 * csi() gathers parameters in sequence_ until a final byte, of which only a plain "m" yields an
 * event.
 */
#include "machine/pc/console_decoder.h"

#include <algorithm>

#include "chars/chars.h"

namespace vokri {
namespace {

constexpr uint8_t kEscape = 0x1B;

bool is_control(uint8_t b) { return b == '\r' || b == '\n' || b == '\b' || b == '\a' || b == '\t'; }

ConsoleEvent event(ConsoleEvent::Kind kind, uint8_t byte) {
  ConsoleEvent e;
  e.kind = kind;
  e.byte = byte;
  return e;
}

}  // namespace

ConsoleEvent ConsoleDecoder::feed(uint8_t byte) {
  switch (state_) {
    case AFTER_LEAD:
      state_ = GROUND;
      if (sjis::is_trail(byte)) return event(ConsoleEvent::TRAIL, byte);
      // The lead has already been reported, so a byte that is no trail counts on its own: a CR
      // here is still a CONTROL event.
      return ground(byte);
    case ESCAPE:
      if (byte == '[') {
        state_ = CSI;
        sequence_ = ConsoleEvent{};
        plain_ = true;
        return {};
      }
      // Two-byte sequences (ESC = , ESC * ...) have no effect here.
      state_ = GROUND;
      return {};
    case CSI:
      return csi(byte);
    case GROUND:
      break;
  }
  return ground(byte);
}

ConsoleEvent ConsoleDecoder::ground(uint8_t byte) {
  if (byte == kEscape) {
    state_ = ESCAPE;
    return {};
  }
  if (is_control(byte)) return event(ConsoleEvent::CONTROL, byte);
  if (sjis::is_lead(byte)) {
    state_ = AFTER_LEAD;
    return event(ConsoleEvent::LEAD, byte);
  }
  return event(ConsoleEvent::CHARACTER, byte);
}

ConsoleEvent ConsoleDecoder::csi(uint8_t byte) {
  if (byte >= '0' && byte <= '9') {
    if (sequence_.param_count == 0) sequence_.param_count = 1;
    auto& p = sequence_.params[static_cast<size_t>(sequence_.param_count - 1)];
    // Held at 9999, so a long run of digits can't overflow the 16-bit parameter.
    p = static_cast<uint16_t>(std::min(p * 10 + (byte - '0'), 9999));
    return {};
  }
  if (byte == ';') {
    // An empty first parameter counts as 0: "ESC [;5m" gives 0 and 5.
    if (sequence_.param_count == 0) sequence_.param_count = 1;
    if (sequence_.param_count < ConsoleEvent::kMaxParams) ++sequence_.param_count;
    return {};
  }
  if (byte >= 0x20 && byte <= 0x3F) {  // private markers and intermediates
    plain_ = false;
    return {};
  }
  // Set before ground() is called below, which may itself enter another state, as an ESC inside a
  // sequence does.
  state_ = GROUND;
  if (byte >= 0x40 && byte <= 0x7E) {
    if (byte != 'm' || !plain_) return {};
    ConsoleEvent e = sequence_;
    e.kind = ConsoleEvent::RENDITION;
    e.byte = byte;
    return e;
  }
  // A byte that cannot be in a sequence ends it and counts on its own.
  return ground(byte);
}

}  // namespace vokri
