/*
 * Cuts the text into pieces at each line feed or after 80 bytes and scans them one by one, until
 * the scan has finished, 1000 pieces are done or the text ends.
 */
#include "convert/piece_detection.h"

#include "convert/text_source.h"

namespace vokri::convert {

size_t PieceDetection::feed(const uint8_t* p, size_t size) {
  size_t i = 0;
  for (; i < size && !done(); ++i) {
    piece_[length_++] = p[i];
    if (p[i] == '\n' || length_ == kColumns) end_piece();
  }
  return i;
}

void PieceDetection::finish() {
  if (length_ > 0 && !done()) end_piece();
}

void PieceDetection::end_piece() {
  piece_[length_] = 0;
  detect_scan_line(scan_, piece_);
  length_ = 0;
  ++pieces_;
}

int16_t detect_mode(TextSource& source) {
  PieceDetection detection;
  size_t fed = 0;
  while (!detection.done()) {
    // Nothing is consumed, so the bytes scanned stay in the source for the conversion.
    fed += detection.feed(source.data() + fed, source.size() - fed);
    if (detection.done()) break;
    if (!source.fill()) {
      detection.finish();
      break;
    }
  }
  return detection.result();
}

}  // namespace vokri::convert
