/*
 * Packs a lead and trail into one code, lead high, after converting KS pairs.
 */
#include "text/reading.h"

namespace vokri {

uint16_t character_code(int16_t mode, uint8_t lead, uint8_t trail) {
  uint16_t l = lead;
  uint16_t t = trail;
  if (mode == MODE_KS) ks_to_sjis(l, t);
  return static_cast<uint16_t>((l << 8) + t);
}

}  // namespace vokri
