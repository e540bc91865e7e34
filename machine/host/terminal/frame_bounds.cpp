// The fewest bytes an update can send, found without writing it: what it
// takes to rule out an update that can't beat one written already.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "machine/host/terminal/frame_writer.h"

namespace vokri {

void FrameWriter::least_bytes_from(const FrameUpdate& update, const Screen& next) {
  least_from_.assign(update.spans.size() + 1, 0);
  for (size_t i = update.spans.size(); i-- > 0;) {
    RowSpan span = update.spans[i];
    const RowSpan* before = i > 0 ? &update.spans[i - 1] : nullptr;
    const size_t bytes = cut_to_row(span, next) ? least_span_bytes(next, span, before) : 0;
    least_from_[i] = least_from_[i + 1] + bytes;
  }
}

// The cells' own bytes, the erase, and the move to the span: after the
// first span the cursor is on a row above or some cells to the left.
size_t FrameWriter::least_span_bytes(const Screen& next, const RowSpan& span,
                                     const RowSpan* before) {
  const int tail = blank_tail_of(next, span.row);
  const bool erase = erases_tail(span, tail);
  int last_put = erase ? tail - 1 : span.last;
  // Where the last cell scrolls the screen, the row's last cells may be
  // left out.
  if (strings_.last_cell_wraps && span.row == next.rows - 1)
    last_put = std::min(last_put, next.columns - 3);
  size_t bytes = erase ? strings_.el.size() : 0;
  const bool puts = last_put >= span.first;
  if (puts) bytes += least_cell_bytes(next, span.row, span.first, last_put);
  const bool moves_to_first = next.at(span.row, span.first).character != kContinuation &&
                              (puts || (erase && tail <= span.first));
  if (before && moves_to_first) {
    if (span.row > before->row) {
      bytes += least_move_bytes(span.row, span.first, true);
    } else if (span.row == before->row && span.first > before->last + 2) {
      bytes += least_move_bytes(span.row, span.first, false);
    }
  }
  return bytes;
}

// The shortest of the ways move_to() may take.
size_t FrameWriter::least_move_bytes(int row, int column, bool new_row) {
  size_t bytes = filled(Filled::CUP, row, column).size();
  if (column == 0 && !strings_.cud1.empty())
    bytes = std::min(bytes, new_row ? 1 + strings_.cud1.size() : 1);
  if (!new_row && !strings_.hpa.empty())
    bytes = std::min(bytes, filled(Filled::HPA, column).size());
  return bytes;
}

// Each character sends a byte at least, and in a UTF-8 locale a character
// of the Basic Multilingual Plane beyond U+07FF three, as put_cells() sends
// it; the second cell of a pair nothing.
size_t FrameWriter::least_cell_bytes(const Screen& next, int row, int first, int last) const {
  const ScreenCell* cells = &next.at(row, 0);
  const uint32_t three = utf8_locale_ ? 2 : 0;  // more than one
  size_t bytes = 0;
  for (int column = first; column <= last; ++column) {
    const char32_t c = cells[column].character;
    const uint32_t wide =
        c - 0x800u < 0x10000u - 0x800u && c - 0xD800u >= 0x800u && c != kPlaceholder;
    bytes += (c != kContinuation) + (wide & (c != kContinuation)) * three;
  }
  return bytes;
}

}  // namespace vokri
