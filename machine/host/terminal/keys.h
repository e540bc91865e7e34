// The bytes a terminal sends for keys, decoded into the keys a PC keyboard
// sends. Escape sequences in the common xterm, VT220, PuTTY, rxvt and Linux
// console forms are read whole: the known ones become their PC keys
// (modifiers dropped: a terminal can't report Shift held down anyway), all
// others, Alt with a key, focus and mouse reports and pasted text are
// swallowed. Only a lone Esc is Esc. 'q' quits as in every pager: it comes
// out as Esc, with the q itself for a line prompt. A UTF-8 character comes
// as an extended key that no command names, with the character beside it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "machine/pc/pc.h"

namespace vokri {

class KeyDecoder {
 public:
  // What the decoder waits for when the terminal falls silent.
  enum class Waiting { NOTHING, SEQUENCE, PASTE };

  // `utf8`: bytes beyond ASCII come as UTF-8, one key a character.
  explicit KeyDecoder(bool utf8) : utf8_(utf8) {}

  // The key that this byte completes, if any.
  std::optional<PcKey> feed(uint8_t byte);
  // The terminal sent nothing more within the wait for the sequence (or
  // paste) begun: a lone Esc is the Esc key, anything else is dropped.
  std::optional<PcKey> silence();
  Waiting waiting() const;

 private:
  enum class State { GROUND, ESCAPE, CSI, LINUX_FKEY, SS3, MOUSE, PASTE, UTF8 };

  std::optional<PcKey> ground(uint8_t byte);
  std::optional<PcKey> escape(uint8_t byte);
  std::optional<PcKey> control_sequence(uint8_t byte);
  std::optional<PcKey> single_shift(uint8_t byte);
  std::optional<PcKey> utf8_continuation(uint8_t byte);
  std::optional<PcKey> skip_paste(uint8_t byte);
  void start_utf8(uint8_t lead, bool is_key);
  void begin(State state);

  bool utf8_;
  State state_ = State::GROUND;
  std::string parameters_;  // of the sequence being read, intermediates included
  int remaining_ = 0;       // UTF-8 continuation bytes, or mouse report bytes
  bool utf8_is_key_ = false;
  char32_t code_point_ = 0;   // of the UTF-8 character being read
  size_t paste_matched_ = 0;  // bytes of the paste's end marker seen so far
};

}  // namespace vokri
