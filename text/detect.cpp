#include "text/reading.h"
#include "text/text.h"

namespace vokri {

// The loaded lines end at the empty slot after the last one.
int16_t detect_text_mode(Lines line_table) {
  DetectionScan scan;
  for (const char* line : line_table) {
    if (line == nullptr || scan.finished) break;
    detect_scan_line(scan, reinterpret_cast<const uint8_t*>(line));
  }
  return detection_result(scan);
}

}  // namespace vokri
