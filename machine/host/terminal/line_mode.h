// Console bytes before the screen is taken over: Shift_JIS converted to the
// locale's character set, written where the shell's cursor is. No byte of
// the text reaches the terminal as a control sequence.
#pragma once

#include <cstdint>
#include <string>

#include "machine/host/common/charset.h"

namespace vokri {

class LineModeConverter {
 public:
  // `codeset` is the terminal's character set (the locale's CODESET).
  explicit LineModeConverter(const std::string& codeset) : encoder_(codeset) {}

  // The terminal's bytes for one console byte; a lead byte waits for its
  // trail, which may come in a later call.
  std::string feed(uint8_t byte);
  // What a lead byte still waiting shows at the end.
  std::string finish();

 private:
  enum class Escape { NONE, STARTED, CSI };
  std::string feed_text(uint8_t byte);
  std::string show(char32_t c);

  SjisDecoder decoder_;
  CharsetEncoder encoder_;
  int pending_lead_ = -1;
  Escape escape_ = Escape::NONE;
};

}  // namespace vokri
