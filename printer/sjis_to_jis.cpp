/*
 * Turns a Shift_JIS pair into its JIS X 0208 row and cell bytes by arithmetic: 0x82A0 gives
 * 0x2422.
 */
#include "chars/chars.h"
#include "printer/printer.h"

namespace vokri {

uint16_t sjis_to_jis(uint16_t code) {
  unsigned s1 = code >> 8;
  unsigned s2 = code & 0xFF;
  if (!sjis::is_jis_lead(static_cast<uint8_t>(s1)) || !sjis::is_trail(static_cast<uint8_t>(s2))) {
    return 0;
  }
  unsigned row = (s1 <= 0x9F ? s1 - 0x70 : s1 - 0xB0) * 2;
  // A lead covers two rows; trails below 0x9F lie in the first, odd one.
  if (s2 < 0x9F) --row;
  unsigned cell = s2 <= 0x7E ? s2 - 0x1F : (s2 <= 0x9E ? s2 - 0x20 : s2 - 0x7E);
  return static_cast<uint16_t>(row << 8 | cell);
}

}  // namespace vokri
