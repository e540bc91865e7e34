#include "text/text.h"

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

}  // namespace vokri
