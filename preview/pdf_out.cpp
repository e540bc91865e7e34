/*
 * Collects pages into one PDF through cairo, each painted in black through a 1-bit mask on a sheet
 * of its real size. Cairo's output reaches the file through a callback that is given the State, so
 * the State and its open file must outlive the surface. When the file cannot be opened there is no
 * surface: adding pages then does nothing, and close returns the error.
 */
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>

#include "preview/preview.h"

namespace vokri::preview {

struct PdfWriter::State {
  FILE* file = nullptr;
  bool own_file = false;
  bool write_failed = false;
  cairo_surface_t* surface = nullptr;
  std::string error;
};

namespace {

cairo_status_t write_out(void* closure, const unsigned char* data, unsigned int length) {
  auto* state = static_cast<PdfWriter::State*>(closure);
  if (std::fwrite(data, 1, length, state->file) != length) {
    state->write_failed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

// Swaps nibbles, then pairs, then single bits: 0x01 becomes 0x10, 0x40 and finally 0x80.
uint8_t reversed(uint8_t b) {
  b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// The page as a cairo 1-bit mask: cairo packs A1 pixels into 32-bit words
// in the machine's byte order, so on a little-endian machine the leftmost
// dot of each byte is its least significant bit.
cairo_surface_t* page_mask(const PageImage& page) {
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, page.width, page.height);
  cairo_surface_flush(mask);
  unsigned char* data = cairo_image_surface_get_data(mask);
  int stride = cairo_image_surface_get_stride(mask);
  bool little = [] {
    uint16_t probe = 1;
    return *reinterpret_cast<uint8_t*>(&probe) == 1;
  }();
  // Rows are copied one by one because cairo pads its own to 4 bytes: 3060 dots take 383 bytes in
  // the page but 384 in the mask.
  for (int y = 0; y < page.height; ++y)
    for (int i = 0; i < page.stride; ++i) {
      uint8_t b = page.bits[static_cast<size_t>(y) * page.stride + i];
      data[static_cast<ptrdiff_t>(y) * stride + i] = little ? reversed(b) : b;
    }
  cairo_surface_mark_dirty(mask);
  return mask;
}

}  // namespace

PdfWriter::PdfWriter(const std::string& path) : state_(std::make_unique<State>()) {
  state_->own_file = path != "-";
  state_->file = state_->own_file ? std::fopen(path.c_str(), "wb") : stdout;
  if (!state_->file) {
    state_->error = "cannot write " + path;
    return;
  }
  // The size here is provisional, as add_page sets one before drawing each page.
  state_->surface = cairo_pdf_surface_create_for_stream(write_out, state_.get(), 612, 792);
}

PdfWriter::~PdfWriter() { close(); }

void PdfWriter::add_page(const PageImage& page) {
  if (!state_->surface) return;
  // A point is 1/72 inch, so at 360 dpi a dot is 0.2 points and 3060 dots make 612.
  double points = 72.0 / page.dpi;
  cairo_pdf_surface_set_size(state_->surface, page.width * points, page.height * points);
  cairo_t* cr = cairo_create(state_->surface);
  cairo_surface_t* mask = page_mask(page);
  cairo_scale(cr, points, points);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
  // Nearest keeps dot edges hard where smoothing would blur them.
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_mask(cr, pattern);
  cairo_pattern_destroy(pattern);
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(mask);
}

// Finishing the surface writes the rest of the PDF, so it comes before the file is closed;
// standard output is only flushed. Both pointers are cleared, so the destructor's second call just
// returns the stored error.
std::string PdfWriter::close() {
  if (state_->surface) {
    cairo_surface_finish(state_->surface);
    if (cairo_surface_status(state_->surface) != CAIRO_STATUS_SUCCESS || state_->write_failed)
      state_->error = "cannot write the PDF";
    cairo_surface_destroy(state_->surface);
    state_->surface = nullptr;
  }
  if (state_->file) {
    bool failed =
        state_->own_file ? std::fclose(state_->file) != 0 : std::fflush(state_->file) != 0;
    if (failed) state_->error = "cannot write the PDF";
    state_->file = nullptr;
  }
  return state_->error;
}

}  // namespace vokri::preview
