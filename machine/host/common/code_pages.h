// The PC's code page tables for the hosts: a typed character's code in
// Shift_JIS (CP932) and in KS C 5601 (EUC-KR), through iconv.
#pragma once

#include <cstdint>

#include "machine/host/common/charset.h"
#include "machine/services.h"

namespace vokri {

class CodePages {
 public:
  // Throws std::runtime_error when iconv lacks either code page.
  CodePages() : shift_jis_("CP932"), ks_("EUC-KR") {}
  // A byte below 100h, or lead * 256 + trail; 0 when the page has no such
  // character.
  uint16_t code(char32_t character, CodePage page);

 private:
  CharsetEncoder shift_jis_;
  CharsetEncoder ks_;
};

}  // namespace vokri
