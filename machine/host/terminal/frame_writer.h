// The bytes that bring a terminal from the frame it shows to the next one,
// in the terminal's own control strings. The writer remembers what it left
// the terminal in (cursor, colours, scroll region), so a frame sends only
// what changes: the scroll region is set once and kept, colours are changed
// only where a run of cells needs others, the cursor moves the shortest way
// it knows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "machine/host/monitor/screen.h"
#include "machine/host/terminal/diff.h"
#include "machine/host/terminal/frame.h"

namespace vokri {

// The terminal's control strings by their terminfo names (empty: it has
// none), and its flags.
struct TerminalStrings {
  std::string cup;    // cursor to row, column
  std::string hpa;    // cursor to a column of its row
  std::string csr;    // scroll region: top, bottom row
  std::string ind;    // up a line, at the region's bottom
  std::string ri;     // down a line, at the region's top
  std::string indn;   // up n lines
  std::string rin;    // down n lines
  std::string clear;  // blank, cursor home
  std::string el;     // blank to the end of the line
  std::string sgr0;   // normal rendition
  std::string bold;
  std::string rev;
  std::string setaf;  // ANSI colour number
  std::string setab;
  std::string smcup;             // to the alternate screen
  std::string rmcup;             // back from it
  std::string civis;             // cursor hidden
  std::string cnorm;             // cursor shown
  std::string cud1;              // down a line, never at the region's bottom
  bool colours = false;          // eight colours at least
  bool default_colours = false;  // light grey on black is the terminal's own normal
  bool bce = false;              // bce: erased and scrolled-in cells take the background
  bool last_cell_wraps = false;  // am without xenl: writing the last cell scrolls
  int type_rows = 0;             // the size the type says, 0 if none
  int type_columns = 0;
};

// The strings of the terminal type set up by setupterm.
TerminalStrings terminfo_strings();
// A control string without terminfo's padding ($<5>, $<2*/>): delays for
// terminals on slow serial lines, which a terminal of today would show as
// text.
std::string without_padding(std::string_view control);
// A control string with its parameters filled in (terminfo's %-codes).
std::string with_parameters(const std::string& control, int first, int second = 0);

class FrameWriter {
 public:
  // Without `quick` every cell goes the one careful way and every update
  // is written out whole (for tests of the quicker ways).
  explicit FrameWriter(TerminalStrings strings, bool quick = true)
      : strings_(std::move(strings)), quick_(quick) {}

  // The terminal shows something unknown (a start, a resize): the next
  // frame clears it first and assumes nothing about its state.
  void forget();
  // The bytes of whichever of the updates sends fewest (the first on a
  // tie), each one from the frame the terminal shows (blank after
  // forget()) to `next`, as diff_choices() gives them, with the text ends
  // it gives if any. Valid until the next call.
  const std::string& shortest_frame(const std::vector<FrameUpdate>& updates, const Screen& next,
                                    const std::vector<int>* text_ends = nullptr);
  // Back to the terminal's whole screen as scroll region and its normal
  // colours, for whoever uses the terminal next.
  std::string leave(int rows);
  // The next frame starts by clearing the terminal.
  bool clearing() const { return known_.clear_first; }

 private:
  struct Style {
    int foreground = -1;  // terminal colour, -1 its default
    int background = -1;
    bool bold = false;
    bool reverse = false;
    bool operator==(const Style&) const = default;
  };
  Style style_of(uint8_t attribute) const;
  Style blank_style(uint8_t attribute) const;
  void set_style(const Style& style);
  void move_to(int row, int column);
  bool line_feeds_are_moves(int lines) const;
  bool move_down_to_line_start(int row);
  void scroll_band(const TerminalScroll& scroll, const Screen& next);
  void put_cells(const Screen& next, int row, int first, int last);
  static constexpr size_t kRunBytes = 256;
  template <typename Flush>
  int put_straight_run(const ScreenCell* cells, int column, int last, int columns, int& styled,
                       char* run, size_t& used, Flush& flush);
  void put_span(const Screen& next, const RowSpan& span);
  static bool cut_to_row(RowSpan& span, const Screen& next);
  // The span ends in the row's blank tail, erased rather than written.
  bool erases_tail(const RowSpan& span, int tail) const;
  // Writes the update into out_, unless it is found unable to beat
  // `rival` (a shortest so far) on the way: false then.
  struct Rival {
    size_t bytes = SIZE_MAX;
    size_t index = SIZE_MAX;  // of the update
  };
  bool write_frame(const FrameUpdate& update, const Screen& next, size_t index, const Rival& rival);
  static bool beats(size_t bytes, size_t index, const Rival& rival) {
    return bytes < rival.bytes || (bytes == rival.bytes && index < rival.index);
  }
  // The frame being written: rows whose tails and least bytes are not
  // found yet.
  void start_frame(const Screen& next, const std::vector<int>* text_ends);
  int blank_tail_of(const Screen& next, int row);
  // The fewest bytes the spans of `update` from each one on can send.
  void least_bytes_from(const FrameUpdate& update, const Screen& next);
  size_t least_span_bytes(const Screen& next, const RowSpan& span, const RowSpan* before);
  size_t least_move_bytes(int row, int column, bool new_row);
  size_t least_cell_bytes(const Screen& next, int row, int first, int last) const;
  void put(const std::string& control);
  enum class Filled : uint8_t { CUP, HPA, SETAF, SETAB, INDN, RIN };
  const std::string& filled(Filled control, int first, int second = 0);
  void put_filled(Filled control, int first, int second = 0);

  // What the writer knows of the terminal, kept between frames.
  struct Known {
    bool clear_first = true;
    bool style_known = false;
    Style style;
    int row = -1;     // cursor, -1 unknown
    int column = -1;  // -1 unknown (also while a wrap is pending)
    int region_top = -1, region_bottom = -1;
  };

  TerminalStrings strings_;
  bool quick_;
  std::string out_, shortest_;  // the frame being written, the shortest written
  Known known_;
  int rows_ = 0;  // of the frame being written
  // Of the frame being written, by row: the first column of its blank tail
  // (-1: not found yet).
  std::vector<int> tails_;
  std::vector<size_t> least_from_;  // by span of the update being weighed, and one past
  // The filled-in strings by control, first and second parameter.
  std::unordered_map<uint64_t, std::string> filled_;
  // The locale's bytes of characters sent, each asked of it once (a page
  // of Hangul sends a few hundred characters a thousand times), until the
  // locale changes.
  void put_encoded(char32_t c);
  struct Encoded {
    char32_t character = kContinuation;  // no character's
    uint8_t length = 0;
    std::array<char, 6> bytes{};
  };
  std::array<Encoded, 512> encoded_{};
  LocaleWatch encoded_locale_;
  bool utf8_locale_ = false;  // the bytes worked out here, not asked
};

// Where a frame's bytes go: one call a frame.
class TerminalSink {
 public:
  virtual ~TerminalSink() = default;
  virtual void write(std::string_view bytes) = 0;
};

// A frame given row by row: each row with a number for what it holds
// (equal numbers, equal rows), and a way to build a row into a frame of
// `rows` x `columns`. Only rows whose number the frame shown last lacks are
// built; the rest are taken from it, wherever they were.
struct FrameRows {
  int rows = 0;
  int columns = 0;
  const std::vector<uint64_t>* versions = nullptr;  // one a row
  // The numbers tell nothing of the rows shown so far (another source of
  // them, a locale that shows characters otherwise).
  bool renumbered = false;
  std::function<void(int row, Screen& frame)> build_row;
};

// The frames shown on a terminal: each one sent as one write of its
// difference to the one before, nothing for a frame like the last. The
// one owner of the frame shown last, its row hashes and its row numbers.
class FramePresenter {
 public:
  FramePresenter(TerminalStrings strings, TerminalSink& sink)
      : writer_(std::move(strings)), sink_(sink) {}
  // The terminal has this size and shows something unknown.
  void reset(int rows, int columns);
  // The frame cut or padded to the terminal's size.
  void present(const Screen& frame);
  // The same for a frame given by rows. A frame of another size than the
  // terminal's (a PC screen smaller than a tall terminal) keeps its rows
  // apart, as built, and is cut or padded after.
  void present(const FrameRows& frame);
  // The bytes that hand the terminal back in its normal state, for the
  // caller to send with its own.
  std::string leave();
  int rows() const { return last_.rows; }
  int columns() const { return last_.columns; }
  // The rows built by the last present(FrameRows).
  int rows_built() const { return rows_built_; }

 private:
  // Sends `next_` (of the terminal's size, with next_hashes_) and keeps it
  // as the frame shown.
  void show();
  // Rows of `frame` into `into`, those whose number `from_versions` holds
  // copied from `from` (with their hash, when `hashes` are asked for).
  void build(const FrameRows& frame, Screen& into, const Screen& from,
             const std::vector<uint64_t>& from_versions, std::vector<uint64_t>* hashes);

  FrameWriter writer_;
  TerminalSink& sink_;
  Screen last_;
  std::vector<uint64_t> last_hashes_;    // row_hashes(last_)
  std::vector<uint64_t> last_versions_;  // the row numbers last_ was built from; empty: none
  Screen next_;
  std::vector<uint64_t> next_hashes_, next_versions_;
  std::vector<int> text_ends_;  // of next_, as the diff found them
  // A frame of another size, as built: the last one, its row numbers, the next.
  Screen built_last_, built_next_;
  std::vector<uint64_t> built_versions_;
  int rows_built_ = 0;
};

// The terminal's bytes of a character in the locale's character set; "?"
// when it has none.
std::string terminal_bytes(char32_t c);
// The same in a UTF-8 locale, appended to `out`; the locale is asked only
// beyond the last code point.
void append_utf8_bytes(std::string& out, char32_t c);

}  // namespace vokri
