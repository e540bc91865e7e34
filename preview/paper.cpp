#include <algorithm>
#include <cmath>
#include <cstring>

#include "preview/detail.h"

namespace vokri::preview {

Paper::Paper(const PreviewOptions& options, int dpi, const PageSink& sink) : sink_(sink) {
  page_.dpi = dpi;
  page_.width = static_cast<int>(std::lround(options.page_width_in * dpi));
  page_.height = static_cast<int>(std::lround(options.page_length_in * dpi));
  page_.stride = (page_.width + 7) / 8;
  page_.bits.assign(static_cast<size_t>(page_.stride) * page_.height, 0);
  length_ = std::llround(options.page_length_in * kUnitsPerInch);
  carry_rows_ = dpi;
  carry_.assign(static_cast<size_t>(page_.stride) * carry_rows_, 0);
}

int Paper::to_dots(int64_t units) const {
  int64_t scaled = units * page_.dpi;
  int64_t dots =
      scaled >= 0 ? scaled / kUnitsPerInch : -((-scaled + kUnitsPerInch - 1) / kUnitsPerInch);
  return static_cast<int>(std::clamp<int64_t>(dots, -1, 1 << 20));
}

void Paper::ink(int64_t x, int64_t y, int64_t w, int64_t h) {
  int x0 = std::max(0, to_dots(x)), x1 = std::min(page_.width, to_dots(x + w));
  int y0 = std::max(0, to_dots(y)), y1 = std::min(page_.height + carry_rows_, to_dots(y + h));
  for (int row = y0; row < y1; ++row) {
    uint8_t* line = row < page_.height
                        ? &page_.bits[static_cast<size_t>(row) * page_.stride]
                        : &carry_[static_cast<size_t>(row - page_.height) * page_.stride];
    for (int col = x0; col < x1; ++col) line[col / 8] |= static_cast<uint8_t>(0x80 >> (col % 8));
    inked_ = true;
  }
}

void Paper::feed(int64_t dy) {
  y_ = std::max<int64_t>(0, y_ + dy);
  moved_ = moved_ || dy > 0;
  while (y_ >= length_) {
    emit();
    form_top_ = false;
    y_ -= length_;
  }
}

// A page that the flow has just begun and nothing has touched is not
// ejected again: the form feed only reaches its top.
void Paper::form_feed() {
  if (inked_ || moved_ || form_top_) emit();
  form_top_ = true;
  y_ = 0;
}

void Paper::finish() {
  if (inked_ || pages_ == 0) emit();
  if (inked_) emit();  // dots that fell below the last page
}

// Hands the page over and starts the next one with what fell below it.
void Paper::emit() {
  sink_(page_, ++pages_);
  std::fill(page_.bits.begin(), page_.bits.end(), 0);
  size_t carried = std::min(carry_.size(), page_.bits.size());
  std::memcpy(page_.bits.data(), carry_.data(), carried);
  inked_ = std::any_of(carry_.begin(), carry_.end(), [](uint8_t b) { return b != 0; });
  moved_ = false;
  std::fill(carry_.begin(), carry_.end(), 0);
}

}  // namespace vokri::preview
