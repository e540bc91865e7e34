/*
 * Reads a printer stream in blocks and tells from its first bytes which printer it was meant for.
 * The start can be looked at without being used up, so the kind can be settled before the stream
 * is read in earnest.
 */
#include <algorithm>
#include <istream>

#include "preview/detail.h"

namespace vokri::preview {

namespace {
constexpr size_t kBlock = 1 << 16;
}

// Replaces the block, so its bytes must be used up first; a short last read still returns true.
bool ByteSource::refill() {
  block_.resize(kBlock);
  in_.read(reinterpret_cast<char*>(block_.data()), kBlock);
  block_.resize(static_cast<size_t>(in_.gcount()));
  next_ = 0;
  return !block_.empty();
}

std::vector<uint8_t> ByteSource::peek_start(size_t n) {
  if (offset_ == 0 && block_.empty()) refill();
  // Never more than the block holds: 100 asked of a 40-byte stream gives 40.
  size_t have = std::min(n, block_.size() - next_);
  return {block_.begin() + static_cast<ptrdiff_t>(next_),
          block_.begin() + static_cast<ptrdiff_t>(next_ + have)};
}

int device_dpi(PrinterKind kind) { return kind == PRINTER_ESCP ? 360 : 160; }

namespace {

bool has(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> seq) {
  auto it = std::search(bytes.begin(), bytes.end(), seq.begin(), seq.end());
  return it != bytes.end();
}

}  // namespace

PrinterKind detect_kind(std::span<const uint8_t> start) {
  // Both initialise first: ESC @ for ESC/P, ESC c for the PC-PR201.
  if (start.size() >= 2 && start[0] == 0x1B && start[1] == '@') return PRINTER_ESCP;
  if (start.size() >= 2 && start[0] == 0x1B && start[1] == 'c') return PRINTER_PR201;
  // Without an initialise: the kanji mode or bit-image commands of either.
  if (has(start, {0x1C, '&'}) || has(start, {0x1B, '*'})) return PRINTER_ESCP;
  // Tested after the ESC/P commands, so a start with both counts as ESC/P.
  if (has(start, {0x1B, 'K'}) || has(start, {0x1B, 'J', '0'})) return PRINTER_PR201;
  return PRINTER_ESCP;
}

}  // namespace vokri::preview
