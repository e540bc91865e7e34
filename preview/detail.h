// The insides of the preview, shared by its files: the byte source, the
// problem reporter, the paper with its page flow, the fonts, and the two
// command interpreters.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "preview/preview.h"

namespace vokri::preview {

// Head positions are kept in 1/1440 inch, which every step of both
// printers divides: 1/60, 1/120, 1/160, 1/180, 1/360 inch and the pitches.
constexpr int64_t kUnitsPerInch = 1440;

// The stream, read a block at a time and handed out a byte at a time; the
// start can be looked at before. get() returns -1 at the end.
class ByteSource {
 public:
  explicit ByteSource(std::istream& in) : in_(in) {}
  // Up to n bytes from the start, without consuming them.
  std::vector<uint8_t> peek_start(size_t n);
  int get() {
    if (next_ == block_.size() && !refill()) return -1;
    ++offset_;
    return block_[next_++];
  }
  int64_t offset() const { return offset_; }

 private:
  bool refill();
  std::istream& in_;
  std::vector<uint8_t> block_;
  size_t next_ = 0;
  int64_t offset_ = 0;
};

// Tells each kind of problem once, with the offset of its first sighting.
// A stream of ever new commands would make the set of those told as large
// as the stream: past kMaxTold kinds the rest are only counted.
class Reporter {
 public:
  static constexpr size_t kMaxTold = 100;
  explicit Reporter(std::ostream& out) : out_(out) {}
  void unknown(int64_t offset, const std::string& command);
  void truncated(int64_t offset, const std::string& command);
  // A command read and passed over: it changes nothing on the page here.
  void ignored(int64_t offset, const std::string& command);
  void note(const std::string& message);
  // Tells how many went untold.
  void finish();

 private:
  bool first_time(const std::string& key);
  std::ostream& out_;
  std::set<std::string> told_;
  int64_t untold_ = 0;
};

// "ESC x (1B 78)": how a report names a command from its bytes.
std::string command_name(const std::vector<uint8_t>& bytes);

// The paper under the head: the current page's dots, and the flow of
// continuous paper onto the next page. Dots that fall below the page's end
// are kept (up to an inch) and appear at the top of the next page. Past the
// page cap nothing is drawn: the pages are only counted, so that a stream
// which makes pages faster than it is read stays quick.
class Paper {
 public:
  Paper(const PreviewOptions& options, int dpi, const PageSink& sink);

  // Inks the cell [x, x + w) x [y, y + h) in units; y counts from the top of
  // the current page.
  void ink(int64_t x, int64_t y, int64_t w, int64_t h);
  // Moves the paper up by dy units; crossing the page's end flows onto the
  // next page.
  void feed(int64_t dy);
  // Form feed: to the top of the next page.
  void form_feed();
  // The last page if it has dots (or none came out at all).
  void finish();

  int64_t y() const { return y_; }
  int64_t pages() const { return pages_; }
  // Past the cap: drawing can be skipped, ink() only notes that there was some.
  bool counting() const { return pages_ >= max_pages_; }

 private:
  void emit();
  int to_dots(int64_t units) const;

  const PageSink& sink_;
  int64_t max_pages_ = 0;
  PageImage page_;
  int64_t length_ = 0;  // units
  int64_t y_ = 0;
  int carry_rows_ = 0;
  std::vector<uint8_t> carry_;  // the rows below the page, carry_rows_ of them
  bool inked_ = false;          // the page has dots
  bool moved_ = false;          // the paper moved since the page's top
  bool form_top_ = true;        // reached by a form feed (or the job's start): one ejects it
  bool carry_inked_ = false;    // while counting: ink fell below the page
  int64_t pages_ = 0;
};

// A glyph of a 24-dot bitmap font: rows top to bottom, bit (width - 1 - x)
// of a row is dot x.
struct Glyph {
  int width = 0;
  std::vector<uint32_t> rows;
};

// The printers' character sets from Debian's 24-dot X11 fonts: 12 x 24 JIS X
// 0201 (ASCII and katakana) and 24 x 24 JIS X 0208 (kanji), read through
// FreeType. A code the font lacks gives nullptr.
class Fonts {
 public:
  Fonts(const std::string& dir, Reporter& reporter);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  const Glyph* ank(uint8_t code);
  const Glyph* kanji(uint16_t jis);

  struct Face;

 private:
  const Glyph* lookup(Face* face, uint32_t code);
  std::unique_ptr<Face> ank_;
  std::unique_ptr<Face> kanji_;
};

// What both printers share: the paper, the fonts and the head.
struct Head {
  int64_t x = 0;  // units from the paper's left edge
  int64_t left_margin = 0;
  int64_t pitch = 144;         // one-byte character width, units
  int64_t line_spacing = 240;  // 1/6 inch
  bool kanji = false;
  std::vector<int64_t> tabs;  // empty: every 8 characters
};

struct Printer {
  Paper& paper;
  Fonts& fonts;
  Reporter& reporter;
  ByteSource& in;
  Head head;
};

// Draws a glyph with its top at the head's line, each font dot a square of
// dot_units, and returns nothing; a missing glyph leaves the space blank.
void draw_glyph(Printer& printer, const Glyph* glyph, int64_t x, int64_t dot_units);
void carriage_return(Printer& printer);
void next_tab(Printer& printer);

// One column-major bit image: `columns` columns of `bytes` bytes, a column
// `column_units` wide, pins `pin_units` apart, the top pin in the most
// (msb_top) or least significant bit of each byte. Returns false when the
// stream ended inside it.
struct BitImage {
  int columns = 0;
  int bytes = 3;
  int64_t column_units = 8;
  int64_t pin_units = 8;
  bool msb_top = true;
};
bool draw_bit_image(Printer& printer, const BitImage& image);

void run_escp(Printer& printer);
void run_pr201(Printer& printer);

}  // namespace vokri::preview
