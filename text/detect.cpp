#include <cstring>

#include "text/reading.h"
#include "text/text.h"

namespace vokri {

namespace {

// Detection looks at the text as the pieces a line buffer of 255 bytes
// holds, and at no more than 1000 of them.
constexpr int kMostPieces = 1000;
constexpr int kLongestPiece = 255;

int piece_size(int16_t columns) {
  if (columns > kLongestPiece) return kLongestPiece;
  return columns < 1 ? 1 : columns;
}

// Bytes up to and including the next line feed, at most `size`.
const char* piece_end(const char* p, const char* end, int size) {
  const char* last = end - p > size ? p + size : end;
  const auto* feed = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(last - p)));
  return feed != nullptr ? feed + 1 : last;
}

}  // namespace

// Each piece is scanned as a zero-terminated line, so a zero in it ends
// what is seen of it.
int16_t detect_text_mode(std::string_view text, int16_t columns) {
  DetectionScan scan;
  int size = piece_size(columns);
  uint8_t piece[kLongestPiece + 1];
  const char* p = text.data();
  const char* end = p + text.size();
  for (int n = 0; n < kMostPieces && p < end && !scan.finished; ++n) {
    const char* next = piece_end(p, end, size);
    auto length = static_cast<size_t>(next - p);
    std::memcpy(piece, p, length);
    piece[length] = 0;
    detect_scan_line(scan, piece);
    p = next;
  }
  return detection_result(scan);
}

}  // namespace vokri
