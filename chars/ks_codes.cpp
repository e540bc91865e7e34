#include "chars/chars.h"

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

// Each lead carries two rows: trails from 0x9F on the even one.
uint16_t sjis_form_to_ks(uint16_t code) {
  auto lead = static_cast<uint8_t>(code >> 8);
  auto trail = static_cast<uint8_t>(code & 0xFF);
  if (!sjis::is_jis_lead(lead) || !sjis::is_trail(trail)) return 0;
  int row_pair = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
  int row, cell;
  if (sjis::is_even_row_trail(trail)) {
    row = 2 * row_pair + 2, cell = trail - 0x9E;
  } else {
    row = 2 * row_pair + 1, cell = trail <= 0x7E ? trail - 0x3F : trail - 0x40;
  }
  return static_cast<uint16_t>((row + 0xA0) << 8 | (cell + 0xA0));
}

}  // namespace vokri
