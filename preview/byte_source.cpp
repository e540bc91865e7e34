#include <algorithm>
#include <istream>

#include "preview/detail.h"

namespace vokri::preview {

ByteSource::ByteSource(std::istream& in) : in_(in) {}

const std::vector<uint8_t>& ByteSource::peek_start(size_t n) {
  while (start_.size() < n) {
    int c = in_.get();
    if (c == std::char_traits<char>::eof()) break;
    start_.push_back(static_cast<uint8_t>(c));
  }
  return start_;
}

int ByteSource::get() {
  int c;
  if (replayed_ < start_.size()) {
    c = start_[replayed_++];
  } else {
    c = in_.get();
    if (c == std::char_traits<char>::eof()) return -1;
  }
  ++offset_;
  return c & 0xFF;
}

int device_dpi(PrinterKind kind) { return kind == PrinterKind::escp ? 360 : 160; }

namespace {

bool has(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> seq) {
  auto it = std::search(bytes.begin(), bytes.end(), seq.begin(), seq.end());
  return it != bytes.end();
}

}  // namespace

PrinterKind detect_kind(std::span<const uint8_t> start) {
  // Both initialise first: ESC @ for ESC/P, ESC c for the PC-PR201.
  if (start.size() >= 2 && start[0] == 0x1B && start[1] == '@') return PrinterKind::escp;
  if (start.size() >= 2 && start[0] == 0x1B && start[1] == 'c') return PrinterKind::pr201;
  // Without an initialise: the kanji mode or bit-image commands of either.
  if (has(start, {0x1C, '&'}) || has(start, {0x1B, '*'})) return PrinterKind::escp;
  if (has(start, {0x1B, 'K'}) || has(start, {0x1B, 'J', '0'})) return PrinterKind::pr201;
  return PrinterKind::escp;
}

}  // namespace vokri::preview
