// The bytes a terminal sends for keys, decoded into the keys a PC keyboard
// sends. Escape sequences in the common xterm, VT220, PuTTY, rxvt and Linux
// console forms are read whole: the known ones become their PC keys
// (modifiers dropped: a terminal can't report Shift held down anyway), all
// others, Alt with a key, focus and mouse reports are swallowed. Only a lone
// Esc is Esc. 'q' quits as in every pager: it comes out as Esc, with the q
// itself for a line prompt. A UTF-8 character comes as an extended key that
// no command names, with the character beside it. A bracketed paste gives
// its characters as pasted keys (no key press: only a line prompt takes
// them), escape sequences inside it dropped.
//
// Where the terminal speaks kitty's keyboard protocol and its key reports
// are turned on, the reports (presses, repeats and releases, Shift on its
// own included) give the same keys as the terminal's usual bytes would, and
// the presses and releases of the Shift keys set the shift flags.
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

  // kitty's key reports: read as keys only once asked for (off, they are
  // swallowed as any unknown sequence).
  void set_key_reports(bool on);
  bool key_reports() const { return key_reports_; }
  // The terminal answered the query for its keyboard protocol flags since
  // the last call: it speaks the protocol.
  bool take_protocol_answer();
  // The Shift keys held by the key reports, as INT 16h 02h gives them (bit
  // 0 right, bit 1 left); 0 without reports, and after the terminal lost
  // the focus.
  uint8_t shift_flags() const { return shift_flags_; }

 private:
  enum class State { GROUND, ESCAPE, CSI, LINUX_FKEY, SS3, MOUSE, PASTE, PASTE_ESCAPE, UTF8 };
  // What a UTF-8 character being read is.
  enum class Utf8Use { KEY, DROPPED, PASTED };

  std::optional<PcKey> ground(uint8_t byte);
  std::optional<PcKey> escape(uint8_t byte);
  std::optional<PcKey> control_sequence(uint8_t byte);
  std::optional<PcKey> sequence_end(const std::string& parameters, uint8_t final);
  std::optional<PcKey> report_key(const std::string& parameters, uint8_t final);
  std::optional<PcKey> single_shift(uint8_t byte);
  std::optional<PcKey> utf8_continuation(uint8_t byte);
  std::optional<PcKey> paste(uint8_t byte);
  std::optional<PcKey> paste_escape(uint8_t byte);
  void start_utf8(uint8_t lead, Utf8Use use);
  void begin(State state);

  bool utf8_;
  State state_ = State::GROUND;
  std::string parameters_;  // of the sequence being read, intermediates included
  int remaining_ = 0;       // UTF-8 continuation bytes, or mouse report bytes
  int utf8_length_ = 0;     // continuation bytes of the UTF-8 character
  Utf8Use utf8_use_ = Utf8Use::KEY;
  char32_t code_point_ = 0;  // of the UTF-8 character being read
  bool key_reports_ = false;
  bool protocol_answered_ = false;
  uint8_t shift_flags_ = 0;
};

}  // namespace vokri
