// The console driver's input side: standard-output bytes to console events.
// Knows Shift_JIS lead and trail bytes and ANSI escape sequences, nothing of
// the screen.
#pragma once

#include <array>
#include <cstdint>

#include "chars/chars.h"

namespace vokri {

struct ConsoleEvent {
  enum Kind : uint8_t {
    NONE,       // the byte was part of an escape sequence
    CHARACTER,  // one single-byte cell
    LEAD,       // first byte of a double-byte character
    TRAIL,      // a trail byte right after a lead byte
    CONTROL,    // CR, LF, BS, BEL or TAB
    RENDITION,  // ESC [ ... m: `params`, `param_count` of them (0 for "ESC [m")
  };
  static constexpr int kMaxParams = 8;
  Kind kind = NONE;
  uint8_t byte = 0;
  int param_count = 0;
  std::array<uint16_t, kMaxParams> params{};
};

class ConsoleDecoder {
  static constexpr std::array<bool, 256> kPlainBytes = [] {
    std::array<bool, 256> plain{};
    for (int byte = 0x20; byte < 0x100; ++byte)
      plain[static_cast<size_t>(byte)] = byte != 0x7F && !sjis::is_lead(static_cast<uint8_t>(byte));
    return plain;
  }();

 public:
  ConsoleEvent feed(uint8_t byte);
  // feed(byte) would give a CHARACTER event and change nothing else: the
  // bulk of a text, taken without building an event.
  bool is_plain_character(uint8_t byte) const { return state_ == GROUND && kPlainBytes[byte]; }
  // The console moved the cursor away from a lead byte: the next byte starts
  // afresh. An escape sequence in progress goes on.
  void forget_lead() {
    if (state_ == AFTER_LEAD) state_ = GROUND;
  }

 private:
  enum State : uint8_t { GROUND, AFTER_LEAD, ESCAPE, CSI };
  ConsoleEvent ground(uint8_t byte);
  ConsoleEvent csi(uint8_t byte);

  State state_ = GROUND;
  ConsoleEvent sequence_;  // parameters collected so far
  bool plain_ = true;      // no private marker or intermediate byte seen
};

}  // namespace vokri
