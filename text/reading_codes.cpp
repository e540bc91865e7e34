#include "text/reading.h"

namespace vokri {

// Unsigned 16-bit throughout: a trail below the subtrahend wraps, and the
// wrapped value counts as "0x7F or more".
void ks_to_sjis(uint16_t& lead, uint16_t& trail) {
  if (lead & 1u) {
    trail = static_cast<uint16_t>(trail - 0x61u);
    if (trail >= 0x7F) trail = static_cast<uint16_t>(trail + 1u);
  } else {
    trail = static_cast<uint16_t>(trail - 2u);
  }
  lead = static_cast<uint16_t>(static_cast<uint16_t>(lead + 1u) / 2u + 0x30u);
  if (lead >= 0xA0) lead = static_cast<uint16_t>(lead + 0x40u);
}

uint16_t character_code(int16_t mode, uint8_t lead, uint8_t trail) {
  uint16_t l = lead;
  uint16_t t = trail;
  if (mode == MODE_KS) ks_to_sjis(l, t);
  return static_cast<uint16_t>((l << 8) + t);
}

uint16_t sjis_form_to_ks(uint16_t code) {
  int lead = code >> 8;
  int trail = code & 0xFF;
  int row_pair;  // rows 2 * row_pair + 1 and 2 * row_pair + 2
  if (lead >= 0x81 && lead <= 0x9F)
    row_pair = lead - 0x81;
  else if (lead >= 0xE0 && lead <= 0xEF)
    row_pair = lead - 0xE0 + 31;
  else
    return 0;
  int row, cell;
  if (trail >= 0x40 && trail <= 0x7E) {
    row = 2 * row_pair + 1, cell = trail - 0x3F;
  } else if (trail >= 0x80 && trail <= 0x9E) {
    row = 2 * row_pair + 1, cell = trail - 0x40;
  } else if (trail >= 0x9F && trail <= 0xFC) {
    row = 2 * row_pair + 2, cell = trail - 0x9E;
  } else {
    return 0;
  }
  return static_cast<uint16_t>((row + 0xA0) << 8 | (cell + 0xA0));
}

}  // namespace vokri
