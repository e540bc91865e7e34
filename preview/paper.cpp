#include <algorithm>
#include <cmath>
#include <cstring>

#include "preview/detail.h"

namespace vokri::preview {

namespace {

// Sizes that reach here unchecked (the library's callers) are held to the
// limits, so a page always has a dot and the flow always advances.
double held(double inches) {
  return std::clamp(std::isfinite(inches) ? inches : kMinFormInches, kMinFormInches,
                    kMaxFormInches);
}

int dots_of(double inches, int dpi) {
  return std::max(1, static_cast<int>(std::lround(held(inches) * dpi)));
}

}  // namespace

Paper::Paper(const PreviewOptions& options, int dpi, const PageSink& sink)
    : sink_(sink), max_pages_(std::max<int64_t>(0, options.max_pages)) {
  page_.dpi = dpi;
  page_.width = dots_of(options.page_width_in, dpi);
  page_.height = dots_of(options.page_length_in, dpi);
  page_.stride = (page_.width + 7) / 8;
  page_.bits.assign(static_cast<size_t>(page_.stride) * page_.height, 0);
  length_ = std::max<int64_t>(1, std::llround(held(options.page_length_in) * kUnitsPerInch));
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
  if (x0 >= x1 || y0 >= y1) return;
  if (counting()) {
    inked_ = inked_ || y0 < page_.height;
    carry_inked_ = carry_inked_ || y1 > page_.height;
    return;
  }
  for (int row = y0; row < y1; ++row) {
    uint8_t* line = row < page_.height
                        ? &page_.bits[static_cast<size_t>(row) * page_.stride]
                        : &carry_[static_cast<size_t>(row - page_.height) * page_.stride];
    for (int col = x0; col < x1; ++col) line[col / 8] |= static_cast<uint8_t>(0x80 >> (col % 8));
  }
  inked_ = true;
}

void Paper::feed(int64_t dy) {
  y_ = std::max<int64_t>(0, y_ + dy);
  moved_ = moved_ || dy > 0;
  while (y_ >= length_ && !counting()) {
    emit();
    form_top_ = false;
    y_ -= length_;
  }
  if (y_ >= length_) {  // counting: the pages the feed crosses at once
    int64_t crossed = y_ / length_;
    emit();
    if (crossed > 1) inked_ = false;
    pages_ += crossed - 1;
    form_top_ = false;
    y_ -= crossed * length_;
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
  moved_ = false;
  if (counting()) {
    ++pages_;
    inked_ = carry_inked_;
    carry_inked_ = false;
    return;
  }
  sink_(page_, static_cast<int>(++pages_));
  std::fill(page_.bits.begin(), page_.bits.end(), 0);
  size_t carried = std::min(carry_.size(), page_.bits.size());
  std::memcpy(page_.bits.data(), carry_.data(), carried);
  inked_ = std::any_of(carry_.begin(), carry_.end(), [](uint8_t b) { return b != 0; });
  std::fill(carry_.begin(), carry_.end(), 0);
}

}  // namespace vokri::preview
