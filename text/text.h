// Text interpretation: text modes, detection, markers and line composition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "font/font.h"
#include "text/reading.h"
#include "text/settings.h"
#include "text/text_store.h"

namespace vokri {

class Services;

// Row entries in blocks that never move, so the table never costs twice
// its size while it grows. A block keeps its first row's offset and each
// row's distance from it in 4 bytes; a block of rows too long for that
// (32 KB a row on average: runs of markers) keeps 8 bytes a row.
class RowList {
 public:
  size_t size() const { return size_; }
  uint64_t operator[](size_t i) const { return blocks_[i >> kShift].get(i & kMask); }
  void set(size_t i, uint64_t entry) { blocks_[i >> kShift].put(i & kMask, entry); }
  void push_back(uint64_t entry);
  void clear();

 private:
  static constexpr size_t kShift = 16;
  static constexpr size_t kMask = (size_t{1} << kShift) - 1;
  // A block's first entries are kept beside it, so that the rest, with the
  // allocator's header before them, fill whole pages and not one page more.
  static constexpr size_t kHead = 8;
  struct Block {
    uint64_t base = 0;
    uint32_t head[kHead] = {};
    std::unique_ptr<uint32_t[]> narrow;  // entries kHead on
    std::unique_ptr<uint64_t[]> wide;
    uint64_t get(size_t i) const {
      if (wide) return wide[i];
      return base + (i < kHead ? head[i] : narrow[i - kHead]);
    }
    void put(size_t i, uint64_t entry);
    void widen(size_t used);
  };
  std::vector<Block> blocks_;
  size_t size_ = 0;
};

// The rows of the text's end, cut from a line start found by reading back
// from the end of a file while the cut from the start is still far from
// there: what End shows at once. Its offsets are into `text`. A line feed
// is never inside a row, so the rows from the byte after one are the whole
// cut's; the Hangul state there is sure where cuts from either state meet.
struct TailRows {
  uint64_t raw_begin = 0;      // the raw byte `text` starts at: just after a line feed, or 0
  std::string text;            // the text from raw_begin to the end of the file
  std::vector<uint64_t> rows;  // entries as RowTable's, from the first sure one
  // Where `text` starts in the whole text, once the cut from the start knows.
  bool placed = false;
  size_t text_begin = 0;
  bool past_the_end = false;  // the text ends before raw_begin (a Ctrl-Z)
};

// The text cut into screen rows for the current mode, markers, tab width
// and columns, as far as it has been cut: rows are cut as they are needed,
// and the rest while the system waits for a key. An entry holds a row's
// first byte (its offset shifted left one) and the Hangul state at its
// start (the low bit), 4 bytes a row.
struct RowTable {
  std::shared_ptr<TextStore> store;
  RowList rows;
  size_t cut_offset = 0;  // where the next row starts
  int16_t cut_hangul_on = 0;
  int cut_columns = 80;  // the columns a row may fill
  bool cut_done = true;  // every row of the text is cut
  // The last cut stopped where a stream has not come further yet.
  bool cut_awaits_text = false;
  // While set, the row functions below read the end's rows, not the cut's.
  std::unique_ptr<TailRows> tail;
};

// The bytes [begin, end) of a text.
struct ByteSpan {
  size_t begin = 0;
  size_t end = 0;
};

struct TextRecords {
  // on-marker, off-marker, alternate on-marker, alternate off-marker.
  char marker_set[4][20] = {};
  int16_t hangul_on = 0;
  RowTable line_table;
  // Spans of line_table's text, ascending and apart, whose characters are
  // drawn black on white: a search's matches.
  std::vector<ByteSpan> highlights;
};

// What composition works on: it reads the settings, the screen and the
// font, and writes the labels through the display.
struct Text {
  Services& services;
  Settings& settings;
  TextRecords& records;
  DisplayRecords& display;
  const FontRecords& font;
};

// The display as composition paints on it.
Display display_of(const Text& text);

// The mode that the text looks like: MODE_AN, MODE_KS or MODE_KW. It looks
// at the text in pieces of `columns` bytes (at most 255) up to each line
// feed, a zero ending what it sees of its piece, the first 1000 pieces only.
int16_t detect_text_mode(std::string_view text, int16_t columns);
// The label of text_mode into entry 0 of the labels.
void set_mode_label(const Text& text);
// The pager's mode switch: next mode in the cycle, then the label.
void next_text_mode(const Text& text);

// marker_set and the marker label for a marker style.
void set_marker_style(const Text& text, int16_t style);
// The pager's marker switch: next style in the cycle, then set_marker_style.
void next_marker_style(const Text& text);

// The Hangul state the next line starts from.
void set_hangul_on(const Text& text, int16_t on);
// The spans (ascending, apart) of the text shown black on white, console
// text and glyphs alike, until cleared.
void set_highlights(const Text& text, std::vector<ByteSpan> spans);
void clear_highlight(const Text& text);
// One row of the text on screen row `row` (and to the printer when
// printing), from hangul_on and leaving it as the row's end has it. A line
// feed ends it.
void draw_line(const Text& text, int16_t row, std::string_view line);

// Cuts `whole_text` (kept here) into line_table's rows as composition shows
// them: a row never starts inside a character or a marker and never runs
// past the screen's right edge (past `columns`, in the second form). The
// Hangul state starts off.
void cut_rows(const Text& text, std::string_view whole_text);
void cut_rows(const Text& text, std::string_view whole_text, int columns);
// The columns one row may fill: the screen's, or a printed row's while
// printing (the screen then shows what fits of it).
int row_columns(const Text& text);
// What is cut before a page is first shown: all of a small text, so that
// it is shown whole at once; of a large one the rest is cut later.
constexpr size_t kFirstCutBytes = size_t{1} << 20;
// Rows of the store's text start again from its first byte, none cut yet,
// to be cut to row_columns.
void start_rows(const Text& text, std::shared_ptr<TextStore> store);
// Cuts until row `row` is cut (or the text ends); returns whether it is.
bool cut_through_row(const Text& text, int32_t row);
// Cuts until the row holding byte `offset` is cut (or the text ends); the
// cut from the start, even while the end's rows are shown.
void cut_through_offset(const Text& text, size_t offset);
// The same as far as the text has come: a stream is not waited for.
void cut_ready_through_offset(const Text& text, size_t offset);
bool cut_ready_through_row(const Text& text, int32_t row);
// One short step of the cut, as the system does while it waits for a key;
// returns whether any of the text is left to cut. Without `wait` it takes
// only what a stream has brought so far.
bool cut_step(const Text& text, bool wait = false);
// The index of the last row cut so far (of the end's rows while they are
// shown); -1 for an empty text.
int32_t last_line(const RowTable& table);
// The index of the last row cut from the start, whatever is shown.
int32_t last_cut_line(const RowTable& table);
// `length` bytes (or to the end) of the text the rows read, from `begin`.
std::string_view text_of_rows(const RowTable& table, size_t begin, size_t length);
// Whether `p` points into what text_of_rows last gave; then its offset.
bool offset_in_rows(const RowTable& table, const char* p, size_t& offset);
std::size_t row_offset(const RowTable& table, int32_t row);
std::string_view row_text(const RowTable& table, int32_t row);
// The Hangul state at the start of a row.
int16_t line_state(const RowTable& table, int32_t row);
void set_line_state(RowTable& table, int32_t row, int16_t on);
// The row that holds the byte at `offset` (the last row past the end).
int32_t row_holding(const RowTable& table, std::size_t offset);

// Rows of `piece` (the text up to its end, a zero after it) from `from`
// with state `hangul_on`, until one starts at or past `stop`.
struct PieceRows {
  std::vector<uint64_t> rows;
  size_t end = 0;  // where the next row would start
  int16_t end_hangul_on = 0;
};
PieceRows cut_piece(const Text& text, std::string_view piece, size_t from, int16_t hangul_on,
                    size_t stop);

// The end's rows, at least `rows` of them, shown in place of the cut's;
// false (and nothing changes) where they can't be sure or the file can't be
// read at its end: then only the whole cut finds them.
bool start_tail(const Text& text, int32_t rows);
// At least `rows` more of them cut from further back, as far as they can be
// sure; returns how many (0: none).
int32_t extend_tail(const Text& text, int32_t rows);
// The end's rows cut again from the same line start for a new mode,
// markers or width, at least `rows` of them and sure from byte `kept` on;
// false (nothing changes) where they can't be.
bool recut_tail(const Text& text, size_t kept, int32_t rows);
// Whether the cut from the start knows where the end's rows begin.
bool tail_placed(const Text& text);
// The end's rows give way to the cut's (placed first): returns the cut's
// row that starts where end's row `row` does.
int32_t join_tail(const Text& text, int32_t row);

}  // namespace vokri
