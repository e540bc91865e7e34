/*
 * Writes page bitmaps into one PDF through cairo, to a file or to standard output. The constructor
 * opens the output and a surface that streams its bytes to write_out; add_page paints the inked
 * part of a page as a black mask; close finishes the surface first and the file after it. They all
 * share one State, which is also the callback's closure, so it has to outlive the surface.
 */
#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "preview/preview.h"

namespace vokri::preview {

struct PdfWriter::State {
  std::string path;
  PaperSheet paper;
  FILE* file = nullptr;
  // False for standard output, which close then flushes but leaves open.
  bool own_file = false;
  int write_errno = 0;  // the first failed write's
  cairo_surface_t* surface = nullptr;
  std::string error;
};

namespace {

cairo_status_t write_out(void* closure, const unsigned char* data, unsigned int length) {
  auto* state = static_cast<PdfWriter::State*>(closure);
  // A short count is a failure too. Only the first errno is kept, with EIO standing in when none
  // was set, so that the message names the original cause.
  if (std::fwrite(data, 1, length, state->file) != length) {
    if (!state->write_errno) state->write_errno = errno ? errno : EIO;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

// Swaps the nibbles, then the bit pairs, then neighbouring bits: 0x01 becomes 0x10, 0x40 and at
// last 0x80.
uint8_t reversed(uint8_t b) {
  b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// Where a page has ink: rows [top, bottom), bytes of a row [left, right);
// empty when blank. Only that part goes into the PDF, so a large sparse
// page costs little.
struct InkBytes {
  int top = 0, bottom = 0, left = 0, right = 0;
  bool empty() const { return top >= bottom; }
};

InkBytes ink_bytes(const PageImage& page) {
  // The box starts inside out, so the first inked row sets every side and a blank page still has
  // top >= bottom.
  InkBytes box{page.height, 0, page.stride, 0};
  for (int y = 0; y < page.height; ++y) {
    const uint8_t* row = &page.bits[static_cast<size_t>(y) * page.stride];
    int first = 0;
    while (first < page.stride && row[first] == 0) ++first;
    if (first == page.stride) continue;
    // This scan from the right needs no bound, because the byte at `first` is known to be
    // non-zero.
    int last = page.stride - 1;
    while (row[last] == 0) --last;
    box.top = std::min(box.top, y);
    box.bottom = y + 1;
    box.left = std::min(box.left, first);
    box.right = std::max(box.right, last + 1);
  }
  return box;
}

// That part of the page as a cairo 1-bit mask: cairo packs A1 pixels into
// 32-bit words in the machine's byte order, so on a little-endian machine
// the leftmost dot of each byte is its least significant bit.
cairo_surface_t* page_mask(const PageImage& page, const InkBytes& box) {
  // The last byte of a row may reach past the page. At 1275 dots wide with a stride of 160, bytes
  // 100 to 160 span 480 dots, but only 1275 - 800 = 475 are on the page.
  int width = std::min(page.width - box.left * 8, (box.right - box.left) * 8);
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, width, box.bottom - box.top);
  // The failed surface itself is returned; the caller reads its status and destroys it.
  if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) return mask;
  cairo_surface_flush(mask);
  unsigned char* data = cairo_image_surface_get_data(mask);
  // Cairo pads its rows by its own rule, so the mask's stride can differ from the page's.
  int stride = cairo_image_surface_get_stride(mask);
  bool little = [] {
    uint16_t probe = 1;
    return *reinterpret_cast<uint8_t*>(&probe) == 1;
  }();
  for (int y = box.top; y < box.bottom; ++y)
    for (int i = box.left; i < box.right; ++i) {
      uint8_t b = page.bits[static_cast<size_t>(y) * page.stride + i];
      data[static_cast<ptrdiff_t>(y - box.top) * stride + (i - box.left)] =
          little ? reversed(b) : b;
    }
  cairo_surface_mark_dirty(mask);
  return mask;
}

std::string shown_name(const std::string& path) {
  return path == "-" ? "the PDF on standard output" : path;
}

}  // namespace

PdfWriter::PdfWriter(const std::string& path, const PaperSheet& paper)
    : state_(std::make_unique<State>()) {
  state_->path = path;
  state_->paper = paper;
  state_->own_file = path != "-";
  state_->file = state_->own_file ? std::fopen(path.c_str(), "wb") : stdout;
  if (!state_->file) {
    state_->error = "can't write " + path + ": " + std::strerror(errno);
    return;
  }
  // Cairo measures PDF pages in points, 72 to the inch: A4's 8.268 in is about 595.3.
  state_->surface = cairo_pdf_surface_create_for_stream(write_out, state_.get(),
                                                        paper.width_in * 72, paper.height_in * 72);
}

// After an explicit close this does nothing more, as both handles are null by then. An error first
// met here reaches nobody, so callers who need it call close themselves.
PdfWriter::~PdfWriter() { close(); }

std::string PdfWriter::error() const {
  if (state_->error.empty() && state_->write_errno)
    return "can't write " + shown_name(state_->path) + ": " + std::strerror(state_->write_errno);
  return state_->error;
}

// The page goes on the paper as place_form puts it.
void PdfWriter::add_page(const PageImage& page) {
  if (!state_->surface || !state_->error.empty()) return;
  Placement place = place_form(static_cast<double>(page.width) / page.dpi,
                               static_cast<double>(page.height) / page.dpi, state_->paper);
  cairo_t* cr = cairo_create(state_->surface);
  InkBytes box = ink_bytes(page);
  if (!box.empty()) {
    cairo_surface_t* mask = page_mask(page, box);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
      state_->error = "cairo can't hold a page of " + std::to_string(page.width) + " x " +
                      std::to_string(page.height) +
                      " dots: " + cairo_status_to_string(cairo_surface_status(mask));
    } else {
      // Later transforms act in the units of earlier ones: move to the form's corner in points,
      // scale dots to points, then move to the box in dots. At 360 dpi and scale 1 a dot is 0.2
      // points, so a box.left of 10 bytes is 80 dots, or 16 points.
      double scale = 72.0 / page.dpi * place.scale;
      cairo_translate(cr, place.x_in * 72, place.y_in * 72);
      cairo_scale(cr, scale, scale);
      cairo_translate(cr, box.left * 8, box.top);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
      cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
      cairo_mask(cr, pattern);
      cairo_pattern_destroy(pattern);
    }
    cairo_surface_destroy(mask);
  }
  // Blank pages are shown too, which keeps the PDF's page numbers in step with the printer's.
  cairo_show_page(cr);
  cairo_destroy(cr);
}

std::string PdfWriter::close() {
  std::string name = shown_name(state_->path);
  if (state_->surface) {
    // Finishing can still send bytes through write_out, so it comes before the error checks and
    // before the file is closed.
    cairo_surface_finish(state_->surface);
    cairo_status_t status = cairo_surface_status(state_->surface);
    if (state_->error.empty() && state_->write_errno)
      state_->error = "can't write " + name + ": " + std::strerror(state_->write_errno);
    else if (state_->error.empty() && status != CAIRO_STATUS_SUCCESS)
      state_->error = "can't write " + name + ": " + cairo_status_to_string(status);
    cairo_surface_destroy(state_->surface);
    state_->surface = nullptr;
  }
  if (state_->file) {
    // Cleared so that a stale errno from earlier work is not given as the reason for this failure.
    errno = 0;
    bool failed =
        state_->own_file ? std::fclose(state_->file) != 0 : std::fflush(state_->file) != 0;
    if (failed && state_->error.empty())
      state_->error = "can't write " + name + ": " + std::strerror(errno ? errno : EIO);
    state_->file = nullptr;
  }
  return state_->error;
}

}  // namespace vokri::preview
