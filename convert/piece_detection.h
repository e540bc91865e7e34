// The viewer's detection on a stream: the text cut into the pieces the
// loader stores for an 80-column screen, at most 1000 of them, each read
// up to its first zero byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/reading.h"

namespace vokri::convert {

class TextSource;

class PieceDetection {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kMostPieces = 1000;

  // Feeds the next text bytes; returns how many it took (fewer once done).
  size_t feed(const uint8_t* p, size_t size);
  // The text has ended: its last piece counts too.
  void finish();
  bool done() const { return scan_.finished || pieces_ == kMostPieces; }
  int16_t result() const { return detection_result(scan_); }

 private:
  void end_piece();

  DetectionScan scan_;
  int pieces_ = 0;
  uint8_t piece_[kColumns + 1] = {};
  int length_ = 0;
};

// The mode of a stream, reading no more of it than the detection looks at.
int16_t detect_mode(TextSource& source);

}  // namespace vokri::convert
