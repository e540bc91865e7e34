// The PC's code page tables for the hosts: a typed character's code in
// Shift_JIS (CP932) and in KS C 5601 (EUC-KR), through iconv.
#pragma once

#include <cstdint>
#include <memory>

#include "machine/host/common/charset.h"
#include "machine/services.h"

namespace vokri {

class CodePages {
 public:
  // A byte below 100h, or lead * 256 + trail; 0 when the page has no such
  // character. Throws std::runtime_error when iconv lacks the code page.
  uint16_t code(char32_t character, CodePage page);

 private:
  CharsetEncoder& encoder(CodePage page);

  // Opened at the first question: most runs ask none.
  std::unique_ptr<CharsetEncoder> shift_jis_;
  std::unique_ptr<CharsetEncoder> ks_;
};

}  // namespace vokri
