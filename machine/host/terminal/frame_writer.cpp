#include "machine/host/terminal/frame_writer.h"

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cwchar>
#include <string_view>

#include "chars/chars.h"
#include "machine/host/terminal/frame.h"

namespace vokri {

namespace {

// PC colour order (blue before red) to ANSI colour numbers.
constexpr std::array<int, 8> kAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

// The most bytes a character takes in a UTF-8 locale.
constexpr size_t kLongestCharacter = 4;

// A run of blanks at least this long at the end of a row is erased rather
// than written.
constexpr int kEraseAtLeast = 4;

bool plain_blank(const ScreenCell& cell) {
  return cell.character == U' ' && (cell.attribute & 0x70) == 0;
}

// The first column from which the row of `frame` is blank in normal colours.
int blank_tail(const Screen& frame, int row) {
  int column = frame.columns;
  while (column > 0 && plain_blank(frame.at(row, column - 1))) --column;
  return column;
}

}  // namespace

namespace {

// The UTF-8 bytes of a character into `out` (room for four); 0 beyond the
// last code point. A surrogate is "?", as the UTF-8 locale's wcrtomb makes it.
size_t utf8_bytes(char32_t c, char* out) {
  if (c >= 0xD800 && c <= 0xDFFF) {
    out[0] = '?';
    return 1;
  }
  return put_utf8(c, out);
}

}  // namespace

void append_utf8_bytes(std::string& out, char32_t c) {
  std::array<char, 4> bytes{};
  const size_t length = utf8_bytes(c, bytes.data());
  if (length == 0) {
    out += terminal_bytes(c);  // no character: what the locale makes of it
    return;
  }
  out.append(bytes.data(), length);
}

std::string terminal_bytes(char32_t c) {
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(c), &state);
  if (length == static_cast<size_t>(-1)) return "?";
  return std::string(bytes, length);
}

void FrameWriter::forget() { known_ = Known{}; }

void FrameWriter::put(const std::string& control) { out_ += control; }

// Filling in parameters parses the control string each time, and a frame
// moves the cursor dozens of times; what it gives depends on the three
// alone.
const std::string& FrameWriter::filled(Filled control, int first, int second) {
  const uint64_t key = static_cast<uint64_t>(control) << 48 |
                       static_cast<uint64_t>(static_cast<uint16_t>(first)) << 16 |
                       static_cast<uint16_t>(second);
  auto [at, added] = filled_.try_emplace(key);
  if (added) {
    const std::array<const std::string*, 6> controls = {&strings_.cup,   &strings_.hpa,
                                                        &strings_.setaf, &strings_.setab,
                                                        &strings_.indn,  &strings_.rin};
    at->second = with_parameters(*controls[static_cast<size_t>(control)], first, second);
  }
  return at->second;
}

void FrameWriter::put_filled(Filled control, int first, int second) {
  out_ += filled(control, first, second);
}

FrameWriter::Style FrameWriter::style_of(uint8_t attribute) const {
  Style style;
  const int foreground = attribute & 0x07;
  const int background = attribute >> 4 & 0x07;
  style.bold = (attribute & 0x08) != 0;
  if (!strings_.colours) {
    style.reverse = background != 0;
    return style;
  }
  // Normal text (light grey on black) is the terminal's own normal.
  const bool defaults = strings_.default_colours;
  style.foreground =
      defaults && foreground == 7 ? -1 : kAnsiColour[static_cast<size_t>(foreground)];
  style.background =
      defaults && background == 0 ? -1 : kAnsiColour[static_cast<size_t>(background)];
  return style;
}

// A blank shows only its background: the foreground and bold stay as
// they are.
FrameWriter::Style FrameWriter::blank_style(uint8_t attribute) const {
  Style style = style_of(attribute);
  if (!known_.style_known) return style;
  Style kept = known_.style;
  kept.background = style.background;
  kept.reverse = style.reverse;
  return kept;
}

void FrameWriter::set_style(const Style& style) {
  if (known_.style_known && style == known_.style) return;
  // Bold, reverse and the default colours come back only by starting over.
  bool reset = !known_.style_known || (known_.style.bold && !style.bold) ||
               (known_.style.reverse && !style.reverse) ||
               (style.foreground < 0 && known_.style.foreground >= 0) ||
               (style.background < 0 && known_.style.background >= 0);
  if (reset) {
    put(strings_.sgr0);
    known_.style = Style{};
    known_.style_known = true;
  }
  if (style.bold && !known_.style.bold) put(strings_.bold);
  if (style.reverse && !known_.style.reverse) put(strings_.rev);
  if (style.foreground != known_.style.foreground) put_filled(Filled::SETAF, style.foreground);
  if (style.background != known_.style.background) put_filled(Filled::SETAB, style.background);
  known_.style = style;
}

// A line feed scrolls at the region's bottom and at the screen's: only
// above them is it a move.
bool FrameWriter::line_feeds_are_moves(int lines) const {
  if (strings_.cud1.empty() || known_.row < 0 || known_.row + lines >= rows_) return false;
  const int bottom = known_.region_bottom;
  return bottom < 0 || bottom < known_.row || bottom >= known_.row + lines;
}

// A row below, at its start, in CR and line feeds where they are shorter
// than a cursor address: a row written in turn starts with two bytes.
bool FrameWriter::move_down_to_line_start(int row) {
  const int lines = row - known_.row;
  if (known_.column < 0 || lines <= 0 || !line_feeds_are_moves(lines)) return false;
  const size_t length = 1 + static_cast<size_t>(lines) * strings_.cud1.size();
  if (lines > 1 && length >= filled(Filled::CUP, row, 0).size()) return false;
  out_ += '\r';
  for (int i = 0; i < lines; ++i) put(strings_.cud1);
  return true;
}

void FrameWriter::move_to(int row, int column) {
  if (row == known_.row && column == known_.column) return;
  if (row == known_.row && known_.column >= 0 && column == 0) {
    out_ += '\r';
  } else if (column == 0 && move_down_to_line_start(row)) {
  } else if (row == known_.row && known_.column >= 0 && !strings_.hpa.empty()) {
    put_filled(Filled::HPA, column);
  } else {
    put_filled(Filled::CUP, row, column);
  }
  known_.row = row;
  known_.column = column;
}

// Scrolled-in rows take the current background on some terminals: scroll
// in normal colours.
void FrameWriter::scroll_band(const TerminalScroll& scroll, const Screen& next) {
  const int lines = scroll.lines > 0 ? scroll.lines : -scroll.lines;
  const std::string& one = scroll.lines > 0 ? strings_.ind : strings_.ri;
  const std::string& many = scroll.lines > 0 ? strings_.indn : strings_.rin;
  if (strings_.csr.empty() || one.empty()) {
    // No way to scroll a band: the band is written whole.
    for (int row = scroll.top; row <= scroll.bottom; ++row)
      put_cells(next, row, 0, next.columns - 1);
    return;
  }
  set_style(style_of(0x07));
  if (known_.region_top != scroll.top || known_.region_bottom != scroll.bottom) {
    put(with_parameters(strings_.csr, scroll.top, scroll.bottom));
    known_.region_top = scroll.top;
    known_.region_bottom = scroll.bottom;
    known_.row = known_.column = -1;  // setting the region homes the cursor on some terminals
  }
  move_to(scroll.lines > 0 ? scroll.bottom : scroll.top, 0);
  if (lines > 1 && !many.empty()) {
    put_filled(scroll.lines > 0 ? Filled::INDN : Filled::RIN, lines);
  } else {
    for (int i = 0; i < lines; ++i) put(one);
  }
  // Some terminals take a line feed as a new line: the column is 0 either way.
  known_.column = 0;
}

// The characters of a run go through a buffer of the writer's own, out in
// one piece before each control string and at the end.
void FrameWriter::put_cells(const Screen& next, int row, int first, int last) {
  const int columns = next.columns;
  const ScreenCell* cells =
      next.cells.data() + static_cast<size_t>(row) * static_cast<size_t>(columns);
  const bool wrapping_row = strings_.last_cell_wraps && row == next.rows - 1;
  std::array<char, kRunBytes> run;
  size_t used = 0;
  const auto flush = [&] {
    out_.append(run.data(), used);
    used = 0;
  };
  // The style is worked out again only where the attribute changes, or
  // blank cells meet others: a run of either keeps it.
  int styled = -1;
  for (int column = first; column <= last; ++column) {
    if (quick_ && styled >= 0 && row == known_.row && column == known_.column) {
      column = put_straight_run(cells, column, last, columns, styled, run.data(), used, flush);
      if (column > last) break;
    }
    const ScreenCell& cell = cells[column];
    char32_t c = cell.character;
    if (c == kContinuation) continue;
    const int width = column + 1 < columns && cells[column + 1].character == kContinuation ? 2 : 1;
    if (wrapping_row && column + width >= columns) break;
    if (row != known_.row || column != known_.column) {
      flush();
      move_to(row, column);
    }
    const int style_key = cell.attribute | (c == U' ' ? 0x100 : 0);
    if (style_key != styled) {
      const Style style = c == U' ' ? blank_style(cell.attribute) : style_of(cell.attribute);
      if (!known_.style_known || !(style == known_.style)) {
        flush();
        set_style(style);
      }
      styled = style_key;
    }
    if (used + kLongestCharacter > run.size()) flush();
    if (c < 0x80) {
      run[used++] = static_cast<char>(c);
    } else {
      if (c == kPlaceholder && wcwidth(static_cast<wchar_t>(c)) != 1) c = U'?';
      const size_t length = utf8_locale_ ? utf8_bytes(c, run.data() + used) : 0;
      if (length > 0) {
        used += length;
      } else {
        flush();
        put_encoded(c);
      }
    }
    known_.column += width;
    // In the last column the cursor waits to wrap: where it is is unsure.
    if (known_.column >= columns) known_.column = -1;
  }
  flush();
}

// The cells after one just put that need nothing but their bytes: in the
// style the cursor has, away from the row's last two columns (where the
// cursor waits to wrap), ASCII alone or, in a UTF-8 locale, a character of
// three bytes over two cells. Returns the first column not put.
template <typename Flush>
int FrameWriter::put_straight_run(const ScreenCell* cells, int column, int last, int columns,
                                  int& styled, char* run, size_t& used, Flush& flush) {
  const int end = std::min(last + 1, columns - 2);
  // Kept in locals: a byte stored may alias anything in memory.
  const bool utf8 = utf8_locale_;
  int key = styled;
  size_t length = used;
  // The style stays as it is here: a key found to give it (blanks between
  // words) gives it again.
  int also_styled = -1;
  while (column < end) {
    const ScreenCell cell = cells[column];
    const char32_t c = cell.character;
    const int style_key = cell.attribute | (c == U' ' ? 0x100 : 0);
    if (style_key != key) {
      if (style_key != also_styled) {
        const Style style = c == U' ' ? blank_style(cell.attribute) : style_of(cell.attribute);
        if (!known_.style_known || !(style == known_.style)) break;
      }
      also_styled = key;
      key = style_key;
    }
    const bool pair = cells[column + 1].character == kContinuation;
    if (length + kLongestCharacter > kRunBytes) {
      used = length;
      flush();
      length = used;
    }
    if (c < 0x80 && !pair) {
      run[length++] = static_cast<char>(c);
      ++column;
    } else if (pair && utf8 && c >= 0x800 && c < 0x10000 && (c < 0xD800 || c > 0xDFFF) &&
               c != kPlaceholder) {
      run[length] = static_cast<char>(0xE0 | c >> 12);
      run[length + 1] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
      run[length + 2] = static_cast<char>(0x80 | (c & 0x3F));
      length += 3;
      column += 2;
    } else {
      break;
    }
  }
  styled = key;
  used = length;
  known_.column = column;
  return column;
}

// A span of a broken diff is cut to its row, or left out, rather than let
// the writer wander beyond the row.
bool FrameWriter::cut_to_row(RowSpan& span, const Screen& next) {
  span.first = std::max(span.first, 0);
  span.last = std::min(span.last, next.columns - 1);
  return span.row >= 0 && span.row < next.rows && span.first <= span.last;
}

bool FrameWriter::erases_tail(const RowSpan& span, int tail) const {
  return !strings_.el.empty() && span.last >= tail &&
         span.last - std::max(tail, span.first) + 1 >= kEraseAtLeast;
}

int FrameWriter::blank_tail_of(const Screen& next, int row) {
  int& tail = tails_[static_cast<size_t>(row)];
  if (tail < 0) tail = blank_tail(next, row);
  return tail;
}

void FrameWriter::put_span(const Screen& next, const RowSpan& span) {
  const int tail = quick_ ? blank_tail_of(next, span.row) : blank_tail(next, span.row);
  if (!erases_tail(span, tail)) {
    put_cells(next, span.row, span.first, span.last);
    return;
  }
  put_cells(next, span.row, span.first, tail - 1);
  move_to(span.row, std::max(tail, span.first));
  set_style(style_of(0x07));
  put(strings_.el);
}

void FrameWriter::put_encoded(char32_t c) {
  if (utf8_locale_) {
    append_utf8_bytes(out_, c);
    return;
  }
  Encoded& entry = encoded_[(c ^ c >> 9) % encoded_.size()];
  if (entry.character != c) {
    const std::string bytes = terminal_bytes(c);
    if (bytes.size() > entry.bytes.size()) {
      out_ += bytes;
      return;
    }
    entry.character = c;
    entry.length = static_cast<uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), entry.bytes.begin());
  }
  out_.append(entry.bytes.data(), entry.length);
}

// Each update is written out from the same state; the writer keeps the
// state the shortest left. The last is the likeliest to be shortest (it
// is there for what it saves): written first, it lets the others stop as
// soon as the fewest bytes they can still send make them longer, or not
// start.
const std::string& FrameWriter::shortest_frame(const std::vector<FrameUpdate>& updates,
                                               const Screen& next,
                                               const std::vector<int>* text_ends) {
  if (encoded_locale_.changed()) {
    encoded_.fill(Encoded{});
    utf8_locale_ = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  }
  start_frame(next, text_ends);
  const Known start = known_;
  Known after_shortest;
  Rival shortest;
  for (size_t n = 0; n < updates.size(); ++n) {
    const size_t index = quick_ ? updates.size() - 1 - n : n;
    known_ = start;
    if (!write_frame(updates[index], next, index, shortest)) continue;
    if (beats(out_.size(), index, shortest)) {
      std::swap(out_, shortest_);
      shortest = {shortest_.size(), index};
      after_shortest = known_;
    }
  }
  known_ = after_shortest;
  return shortest_;
}

// The diff's text ends are the blank tails.
void FrameWriter::start_frame(const Screen& next, const std::vector<int>* text_ends) {
  rows_ = next.rows;
  const bool known = quick_ && text_ends && text_ends->size() == static_cast<size_t>(next.rows);
  if (known) {
    tails_ = *text_ends;
  } else {
    tails_.assign(static_cast<size_t>(next.rows), -1);
  }
}

bool FrameWriter::write_frame(const FrameUpdate& update, const Screen& next, size_t index,
                              const Rival& rival) {
  out_.clear();
  const bool weighed = quick_ && rival.index != SIZE_MAX;
  if (weighed) {
    least_bytes_from(update, next);
    if (!beats(least_from_.front(), index, rival)) return false;
  }
  if (known_.clear_first) {
    set_style(style_of(0x07));
    put(strings_.clear);
    known_.row = known_.column = 0;
    known_.clear_first = false;
  }
  if (update.scroll) scroll_band(*update.scroll, next);
  for (size_t i = 0; i < update.spans.size(); ++i) {
    if (weighed && !beats(out_.size() + least_from_[i], index, rival)) return false;
    RowSpan span = update.spans[i];
    if (cut_to_row(span, next)) put_span(next, span);
  }
  return true;
}

// On a terminal without an alternate screen the shell goes on below the
// last row: it is left blank.
std::string FrameWriter::leave(int rows) {
  out_.clear();
  if (known_.region_top >= 0 && !strings_.csr.empty())
    put(with_parameters(strings_.csr, 0, rows - 1));
  if (known_.style_known && !(known_.style == Style{})) put(strings_.sgr0);
  if (rows > 0) put(with_parameters(strings_.cup, rows - 1, 0) + strings_.el);
  forget();
  return std::move(out_);
}

void FramePresenter::reset(int rows, int columns) {
  writer_.forget();
  last_ = Screen(rows, columns);
  last_hashes_ = row_hashes(last_);
  last_versions_.clear();
}

void FramePresenter::show() {
  const std::vector<FrameUpdate> choices =
      diff_choices(last_, last_hashes_, next_, next_hashes_, &text_ends_);
  if (!choices.front().empty() || writer_.clearing())
    sink_.write(writer_.shortest_frame(choices, next_, &text_ends_));
  // The two frames trade places: no allocation a frame.
  std::swap(last_, next_);
  std::swap(last_hashes_, next_hashes_);
  std::swap(last_versions_, next_versions_);
}

void FramePresenter::present(const Screen& frame) {
  if (frame.rows == last_.rows && frame.columns == last_.columns) {
    next_.rows = frame.rows, next_.columns = frame.columns;
    next_.cells = frame.cells;  // into the cells it has
  } else {
    next_ = fit_frame(frame, last_.rows, last_.columns);
  }
  next_hashes_ = row_hashes(next_);
  next_versions_.clear();
  show();
}

// A row whose number the last frame had is copied from where it was there
// (a scrolled row is found one or more rows away).
void FramePresenter::build(const FrameRows& frame, Screen& into, const Screen& from,
                           const std::vector<uint64_t>& from_versions,
                           std::vector<uint64_t>* hashes) {
  if (into.rows != frame.rows || into.columns != frame.columns)
    into = Screen(frame.rows, frame.columns);
  const auto rows = static_cast<size_t>(frame.rows);
  const auto columns = static_cast<size_t>(frame.columns);
  if (hashes) hashes->resize(rows);
  rows_built_ = 0;
  for (size_t row = 0; row < rows; ++row) {
    const uint64_t version = (*frame.versions)[row];
    const auto kept = std::find(from_versions.begin(), from_versions.end(), version);
    if (kept == from_versions.end()) {
      frame.build_row(static_cast<int>(row), into);
      if (hashes) (*hashes)[row] = row_hash(into, static_cast<int>(row));
      ++rows_built_;
      continue;
    }
    const auto kept_row = static_cast<size_t>(kept - from_versions.begin());
    if (hashes) (*hashes)[row] = last_hashes_[kept_row];
    std::copy_n(from.cells.begin() + static_cast<long>(kept_row * columns), columns,
                into.cells.begin() + static_cast<long>(row * columns));
  }
}

void FramePresenter::present(const FrameRows& frame) {
  if (frame.renumbered) {
    last_versions_.clear();
    built_versions_.clear();
  }
  const auto first = frame.versions->begin();
  if (frame.rows == last_.rows && frame.columns == last_.columns) {
    build(frame, next_, last_, last_versions_, &next_hashes_);
    next_versions_.assign(first, first + frame.rows);
    show();
    return;
  }
  build(frame, built_next_, built_last_, built_versions_, nullptr);
  std::swap(built_last_, built_next_);
  built_versions_.assign(first, first + frame.rows);
  next_ = fit_frame(built_last_, last_.rows, last_.columns);
  next_hashes_ = row_hashes(next_);
  next_versions_.clear();
  show();
}

std::string FramePresenter::leave() { return writer_.leave(last_.rows); }

}  // namespace vokri
