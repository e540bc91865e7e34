#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "machine/services.h"
#include "pager/pager.h"
#include "text/text.h"

namespace vokri {

namespace {

const RowTable& rows_of(const Pager& pager) { return pager.text.records.line_table; }

// The text is read this much at a time when it is looked through.
constexpr size_t kLookAhead = size_t{1} << 20;
// A cut to the end that has more than this to read says how far it has got.
constexpr uint64_t kNoteFrom = uint64_t{32} << 20;

void note_progress(const Pager& pager, const TextStore& store, int& shown) {
  const uint64_t size = store.raw_size();
  const uint64_t read = store.raw_read();
  if ((size != 0 ? size : read) < kNoteFrom) return;
  int figure = size != 0 ? static_cast<int>(read * 100 / size) : static_cast<int>(read >> 20);
  if (figure == shown) return;
  shown = figure;
  char note[96];
  std::snprintf(note, sizeof note,
                size != 0 ? "Reading to the end: %d%%  %s" : "Reading to the end: %d MB  %s",
                figure, "\xb3\xa1\xb1\xee\xc1\xf6 \xc0\xd0\xb4\xc2 \xc1\xdf");
  show_message(pager, note);
}

// Rows cut until `done` or the end, with a note on the bottom row while a
// long text is read.
template <typename Done>
void cut_until(const Pager& pager, Done done) {
  const TextStore& store = *rows_of(pager).store;
  int shown = -1;
  while (!done() && cut_step(pager.text, true)) {
    note_progress(pager, store, shown);
    // Where the host shows the screen at a key check, the note is seen.
    if (shown >= 0) (void)pager.text.services.dos_key_waiting();
  }
}

void cut_to_end(const Pager& pager) {
  cut_until(pager, [] { return false; });
}

// The rest of a text this long is cut at once; past it End shows the end's
// rows before the cut reaches them.
constexpr uint64_t kCutAtOnce = uint64_t{1} << 20;

bool end_at_once(const Pager& pager) {
  const RowTable& rows = rows_of(pager);
  if (rows.tail) return true;
  const TextStore& store = *rows.store;
  if (rows.cut_done || store.raw_size() < store.raw_read() + kCutAtOnce) return false;
  return start_tail(pager.text, pager.text.display.screen_geometry.last_row - 1);
}

// The largest top line that still fills the text area, 0 for a short text.
int64_t largest_top(const Pager& pager) {
  int last_row = pager.text.display.screen_geometry.last_row;
  return std::max<int64_t>(0, last_line(rows_of(pager)) - (last_row - 2));
}

// The first row of line `line` (1-based) of the text, as the user counts
// lines: by their line feeds, however many rows each takes. Past the end,
// the row after the last.
int64_t row_of_line(const Pager& pager, int64_t line) {
  TextStore& store = *rows_of(pager).store;
  size_t offset = 0;
  for (int64_t n = 1; n < line;) {
    std::string_view text = store.view_coming(TextStore::SHOWING, offset, kLookAhead, 1);
    const char* feed = text.empty()
                           ? nullptr
                           : static_cast<const char*>(std::memchr(text.data(), '\n', text.size()));
    if (feed == nullptr) {
      if (text.empty() || (store.ended() && offset + text.size() >= store.known_size())) {
        cut_to_end(pager);
        return last_line(rows_of(pager)) + 1;
      }
      offset += text.size();
      continue;
    }
    offset += static_cast<size_t>(feed - text.data()) + 1;
    ++n;
  }
  // A line feed that ends the text starts no line.
  if (store.ended() && offset >= store.known_size() && offset > 0) {
    cut_to_end(pager);
    return last_line(rows_of(pager)) + 1;
  }
  cut_through_offset(pager.text, offset);
  return row_holding(rows_of(pager), offset);
}

}  // namespace

void leave_tail(const Pager& pager) {
  if (!rows_of(pager).tail) return;
  cut_until(pager, [&] { return tail_placed(pager.text); });
  if (tail_placed(pager.text)) {
    pager.records.top_line = join_tail(pager.text, pager.records.top_line);
    return;
  }
  // The text ended before them (a Ctrl-Z, a file cut short): its end is elsewhere.
  pager.text.records.line_table.tail.reset();
  pager.records.top_line = static_cast<int32_t>(largest_top(pager));
}

size_t place_in_text(const Pager& pager, size_t offset) {
  cut_until(pager, [&] { return tail_placed(pager.text); });
  RowTable& rows = pager.text.records.line_table;
  const size_t placed = tail_placed(pager.text) ? rows.tail->text_begin + offset : SIZE_MAX;
  rows.tail.reset();
  return std::min(placed, rows.cut_done ? rows.cut_offset : SIZE_MAX);
}

bool go_to_place(const Pager& pager, int16_t command) {
  int64_t number = pager.records.typed_number;
  pager.records.typed_number = -1;
  const bool to_end = command == CMD_LAST_PAGE && number < 0;
  // Any other place is counted from the start.
  const bool left_tail = !to_end && rows_of(pager).tail;
  if (left_tail) pager.text.records.line_table.tail.reset();
  if (to_end && !end_at_once(pager)) cut_to_end(pager);
  int64_t top = command == CMD_LAST_PAGE ? largest_top(pager) : 0;
  if (number >= 0) top = row_of_line(pager, std::max<int64_t>(number, 1));
  // The page from there is cut before the end is known to be past it.
  cut_through_row(pager.text, static_cast<int32_t>(std::min<int64_t>(
                                  top + pager.text.display.screen_geometry.last_row, INT32_MAX)));
  top = std::clamp<int64_t>(top, 0, largest_top(pager));
  if (top == pager.records.top_line && !left_tail) return false;
  pager.records.top_line = static_cast<decltype(pager.records.top_line)>(top);
  return true;
}

}  // namespace vokri
