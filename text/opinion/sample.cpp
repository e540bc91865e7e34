#include "text/opinion/sample.h"

#include <cstdint>
#include <cstring>

namespace vokri::opinion {

namespace {

bool is_stray_control(uint8_t b) {
  return b < 0x20 && !(b >= 0x09 && b <= 0x0D) && b != 0x1A && b != 0x1B;
}

// Whether any of the eight bytes is below 0x20.
bool has_control(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  return ((word - 0x20 * kOnes) & ~word & 0x80 * kOnes) != 0;
}

}  // namespace

// Eight bytes at a time: most words of a text hold no control at all.
size_t stray_controls(std::string_view bytes) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t n = bytes.size(), i = 0, controls = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    if (!has_control(word)) continue;
    for (size_t k = i; k < i + 8; ++k) controls += is_stray_control(p[k]);
  }
  for (; i < n; ++i) controls += is_stray_control(p[i]);
  return controls;
}

}  // namespace vokri::opinion
