#include "text/rules.h"

#include <cstdlib>

namespace vokri {

Character classify(int16_t mode, const uint8_t* p, const uint8_t* end) {
  if (!is_double_byte(mode, p[0])) return {{p[0], 0}, 1, 1, p[0]};
  int taken = taken_at(mode, p, end);
  auto trail = static_cast<uint8_t>(taken == 2 ? p[1] : 0);
  return {{p[0], trail}, 2, taken, character_code(mode, p[0], trail)};
}

// The options refuse a width of 0; a negative width acts by its magnitude,
// so the column never moves backwards.
int tab_stop_width(int16_t tab_width) {
  int width = std::abs(static_cast<int>(tab_width));
  return width == 0 ? 1 : width;
}

}  // namespace vokri
