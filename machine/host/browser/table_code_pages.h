// A typed character's code in CP932 or KS C 5601 from the build-time
// tables, for a C library whose iconv lacks those code pages (WebAssembly's
// musl). Where CP932 has a character twice, the code Windows writes wins.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "machine/services.h"

namespace vokri {

class TableCodePages {
 public:
  // A byte below 100h, or lead * 256 + trail; 0 when the page has none.
  uint16_t code(char32_t character, CodePage page);

 private:
  std::unordered_map<char32_t, uint16_t> shift_jis_;
  std::unordered_map<char32_t, uint16_t> ks_;
};

}  // namespace vokri
