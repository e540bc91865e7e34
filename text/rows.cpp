#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "display/display.h"
#include "machine/services.h"
#include "text/rules.h"
#include "text/text.h"

namespace vokri {

namespace {

// What a cut works with, fixed for the whole pass.
struct Cutter {
  const TextRecords& records;
  int16_t mode;
  int tab_width;
  int columns;
  const uint8_t* end;
  bool marker_start[256] = {};  // first bytes of the markers, to skip the rest fast
  bool any_marker = false;
  uint8_t kind[256] = {};  // ByteKind of each byte
};

// What the quick pass over plain characters makes of a byte.
enum ByteKind : uint8_t { SINGLE, LEAD, SPECIAL };

void note_byte_kinds(Cutter& cut) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<uint8_t>(b);
    if (cut.marker_start[b] || byte == 0x0A || byte == 0x09) {
      cut.kind[b] = SPECIAL;
    } else {
      cut.kind[b] = is_double_byte(cut.mode, byte) ? LEAD : SINGLE;
    }
  }
}

// Past the run of plain characters at `p` that fits in the row: one-byte
// characters and pairs whose trail is neither a tab nor a line feed, the
// bulk of a text. Anything else is left to the full rules.
const uint8_t* skip_plain(const Cutter& cut, const uint8_t* p, int& column) {
  while (p + 1 < cut.end) {
    const uint8_t kind = cut.kind[*p];
    if (kind == SINGLE && column < cut.columns) {
      ++column;
      ++p;
    } else if (kind == LEAD && column + 2 <= cut.columns && p[1] != 0x09 && p[1] != 0x0A) {
      column += 2;
      p += 2;
    } else {
      break;
    }
  }
  return p;
}

void note_marker_starts(Cutter& cut) {
  if (cut.mode != MODE_AN) return;
  for (const auto& marker : cut.records.marker_set) {
    if (marker[0] != '\0') cut.marker_start[static_cast<uint8_t>(marker[0])] = true;
  }
  cut.any_marker = std::any_of(std::begin(cut.marker_start), std::end(cut.marker_start),
                               [](bool start) { return start; });
}

// Past the line feed of a line that ends inside the row at `p` and holds no
// tab or marker, or null for any other row. Such a line's characters each
// take as many columns as bytes, so it fits whatever pairs its bytes form,
// even a lead that takes the line feed as its trail: most rows of a text are
// cut here without looking at their characters one by one.
const uint8_t* short_line_end(const Cutter& cut, const uint8_t* p) {
  if (cut.columns <= 0) return nullptr;
  const auto room = static_cast<size_t>(std::min<std::ptrdiff_t>(cut.columns, cut.end - p));
  const auto* feed = static_cast<const uint8_t*>(std::memchr(p, 0x0A, room));
  if (feed == nullptr) return nullptr;
  const auto length = static_cast<size_t>(feed - p);
  if (!cut.any_marker) return std::memchr(p, 0x09, length) == nullptr ? feed + 1 : nullptr;
  bool special = false;
  for (const uint8_t* b = p; b < feed; ++b) special |= cut.kind[*b] == SPECIAL;
  return special ? nullptr : feed + 1;
}

// Past the last byte of the row that starts at `p`, leaving `hangul_on` as
// the row's end has it. A row takes at least one character, so a character
// wider than the screen still gets a row of its own; markers take no column,
// so a full row still takes those that follow it.
const uint8_t* row_end(const Cutter& cut, const uint8_t* p, int16_t& hangul_on) {
  if (const uint8_t* end = short_line_end(cut, p)) return end;
  int column = 0;
  while (p < cut.end) {
    p = skip_plain(cut, p, column);
    if (p >= cut.end) break;
    if (*p == 0x0A) return p + 1;
    if (cut.marker_start[*p]) {
      int marker = match_marker(cut.records, p, hangul_on);
      p += marker;
      if (marker != 0) continue;
    }
    if (column >= cut.columns && column > 0) return p;
    bool pair = is_double_byte(cut.mode, *p);
    if (!pair && *p == 0x09) {
      // A tab whose stop passes the edge ends its row.
      column += cut.tab_width - column % cut.tab_width;
      ++p;
      continue;
    }
    int width = pair ? 2 : 1;
    if (column + width > cut.columns && column > 0) return p;
    int taken = taken_at(cut.mode, p, cut.end);
    // The console expands a tab that is a trail, as any other.
    if (taken == 2 && p[1] == 0x09 && !reads_as_hangul(cut.mode, hangul_on)) {
      width = 1 + cut.tab_width - (column + 1) % cut.tab_width;
    }
    column += width;
    p += taken;
    // A lead takes the line feed after it as its trail, ending the line.
    if (taken == 2 && p[-1] == 0x0A) return p;
  }
  return p;
}

}  // namespace

void RowList::Block::widen(size_t used) {
  // Left unwritten: a block's pages cost memory only as rows fill them.
  std::unique_ptr<uint64_t[]> widened(new uint64_t[kMask + 1]);
  for (size_t i = 0; i < used; ++i) widened[i] = get(i);
  wide = std::move(widened);
  narrow.reset();
}

// Entries only grow along a block, and push_back widens a block before an
// entry would not fit: a narrow entry leaves room for its state bit.
void RowList::Block::put(size_t i, uint64_t entry) {
  if (wide) {
    wide[i] = entry;
  } else {
    const auto distance = static_cast<uint32_t>(entry - base);
    if (i < kHead) {
      head[i] = distance;
    } else {
      narrow[i - kHead] = distance;
    }
  }
}

void RowList::push_back(uint64_t entry) {
  const size_t at = size_ & kMask;
  if (at == 0) {
    Block& block = blocks_.emplace_back();
    block.base = entry & ~uint64_t{1};
    block.narrow.reset(new uint32_t[kMask + 1 - kHead]);
  }
  Block& block = blocks_.back();
  if (!block.wide && entry - block.base >= UINT32_MAX) block.widen(at);
  block.put(at, entry);
  ++size_;
}

void RowList::clear() {
  blocks_.clear();
  size_ = 0;
}

namespace {

// What one look at the text cuts: a step while waiting for a key takes a
// millisecond or so.
constexpr size_t kCutView = size_t{1} << 17;
// A row is taken only when this much text follows it in the view (or the
// text ends there): a marker or a pair at its end is then read whole.
constexpr size_t kCutMargin = 64;

// What the cut is to reach before it stops.
struct CutGoal {
  size_t rows = 0;          // at least this many rows
  size_t offset = 0;        // a row holding this byte (or past it)
  size_t bytes = SIZE_MAX;  // at most about this much text cut
  bool wait = true;         // for a stream's text still to come
};

bool reached(const RowTable& table, const CutGoal& goal, size_t cut_from) {
  return (table.rows.size() >= goal.rows && table.cut_offset > goal.offset) ||
         table.cut_offset - cut_from >= goal.bytes;
}

[[noreturn]] void out_of_memory(const Text& text) {
  RowTable& table = text.records.line_table;
  table.rows.clear();
  const TextStore& store = *table.store;
  const uint64_t read = store.raw_size() != 0 ? store.raw_read() : store.known_size();
  std::string message = "not enough memory for the text: " + std::to_string(read);
  if (store.raw_size() != 0) message += " of " + std::to_string(store.raw_size());
  message += " bytes read\n";
  text.services.report_fatal(message);
  end_program(text.services, 1);
}

// Rows from where the cut stands, view by view, until the goal or the end.
void cut_toward(const Text& text, const CutGoal& goal) {
  RowTable& table = text.records.line_table;
  const size_t cut_from = table.cut_offset;
  size_t length = kCutView;
  // A stream is waited for only once what has come gives no row.
  size_t wait_for = 0;
  try {
    while (!table.cut_done && !reached(table, goal, cut_from)) {
      std::string_view view =
          table.store->view_coming(TextStore::CUTTING, table.cut_offset, length, wait_for);
      const bool at_end =
          table.store->ended() && table.cut_offset + view.size() >= table.store->known_size();
      // A stream that has not come this far yet.
      const bool short_view = !at_end && view.size() < length;
      const auto* begin = reinterpret_cast<const uint8_t*>(view.data());
      Cutter cut{text.records, text.settings.text_mode, tab_stop_width(text.settings.tab_width),
                 table.cut_columns, begin + view.size()};
      note_marker_starts(cut);
      note_byte_kinds(cut);
      const uint8_t* safe_end = at_end                     ? cut.end
                                : view.size() < kCutMargin ? begin
                                                           : cut.end - kCutMargin;
      const uint8_t* p = begin;
      while (p < cut.end && !reached(table, goal, cut_from)) {
        int16_t hangul_on = table.cut_hangul_on;
        const uint8_t* next = row_end(cut, p, hangul_on);
        // A row that ends with its line feed is read whole whatever follows.
        if (!at_end && next > safe_end && (!short_view || next[-1] != 0x0A)) break;
        table.rows.push_back(static_cast<uint64_t>(table.cut_offset) << 1 |
                             (table.cut_hangul_on & 1));
        table.cut_offset += static_cast<size_t>(next - p);
        table.cut_hangul_on = hangul_on;
        p = next;
      }
      if (at_end && p >= cut.end) table.cut_done = true;
      table.cut_awaits_text = short_view;
      if (short_view && !goal.wait) break;
      wait_for = short_view && p == begin ? view.size() + 1 : 0;
      // A row longer than the view: look at more of the text at once.
      length = p == begin && !table.cut_done && !short_view ? length * 2 : kCutView;
    }
  } catch (const std::bad_alloc&) {
    out_of_memory(text);
  }
}

}  // namespace

PieceRows cut_piece(const Text& text, std::string_view piece, size_t from, int16_t hangul_on,
                    size_t stop) {
  const auto* begin = reinterpret_cast<const uint8_t*>(piece.data());
  Cutter cut{text.records, text.settings.text_mode, tab_stop_width(text.settings.tab_width),
             text.records.line_table.cut_columns, begin + piece.size()};
  note_marker_starts(cut);
  note_byte_kinds(cut);
  PieceRows out;
  const uint8_t* p = begin + std::min(from, piece.size());
  while (p < cut.end && static_cast<size_t>(p - begin) < stop) {
    out.rows.push_back(static_cast<uint64_t>(p - begin) << 1 | (hangul_on & 1));
    p = row_end(cut, p, hangul_on);
  }
  out.end = static_cast<size_t>(p - begin);
  out.end_hangul_on = hangul_on;
  return out;
}

void start_rows(const Text& text, std::shared_ptr<TextStore> store) {
  RowTable& table = text.records.line_table;
  table.store = std::move(store);
  table.tail.reset();
  table.cut_columns = row_columns(text);
  table.rows.clear();
  table.cut_offset = 0;
  table.cut_hangul_on = 0;
  table.cut_done = false;
  table.cut_awaits_text = false;
}

void cut_rows(const Text& text, std::string_view whole_text) {
  cut_rows(text, whole_text, text.display.screen_geometry.columns);
}

void cut_rows(const Text& text, std::string_view whole_text, int columns) {
  start_rows(text, std::make_shared<TextStore>(std::string(whole_text)));
  text.records.line_table.cut_columns = columns;
  cut_toward(text, {SIZE_MAX, SIZE_MAX});
  set_line_count(text.display, last_line(text.records.line_table), false);
}

namespace {

bool cut_through(const Text& text, int32_t row, bool wait) {
  if (row < 0) return true;
  // The end's rows are all cut at once.
  if (text.records.line_table.tail) return row <= last_line(text.records.line_table);
  cut_toward(text, {static_cast<size_t>(row) + 1, 0, SIZE_MAX, wait});
  return row <= last_line(text.records.line_table);
}

}  // namespace

bool cut_through_row(const Text& text, int32_t row) { return cut_through(text, row, true); }

bool cut_ready_through_row(const Text& text, int32_t row) { return cut_through(text, row, false); }

void cut_through_offset(const Text& text, size_t offset) { cut_toward(text, {0, offset}); }

void cut_ready_through_offset(const Text& text, size_t offset) {
  cut_toward(text, {0, offset, SIZE_MAX, false});
}

bool cut_step(const Text& text, bool wait) {
  cut_toward(text, {SIZE_MAX, SIZE_MAX, kCutView, wait});
  return !text.records.line_table.cut_done;
}

int32_t last_line(const RowTable& table) {
  if (table.tail) return static_cast<int32_t>(table.tail->rows.size()) - 1;
  return last_cut_line(table);
}

int32_t last_cut_line(const RowTable& table) { return static_cast<int32_t>(table.rows.size()) - 1; }

namespace {

uint64_t entry_of(const RowTable& table, int32_t row) {
  const auto i = static_cast<std::size_t>(row);
  return table.tail ? table.tail->rows[i] : table.rows[i];
}

}  // namespace

std::size_t row_offset(const RowTable& table, int32_t row) {
  if (row > last_line(table)) return table.tail ? table.tail->text.size() : table.cut_offset;
  return static_cast<std::size_t>(entry_of(table, row) >> 1);
}

std::string_view text_of_rows(const RowTable& table, size_t begin, size_t length) {
  if (table.tail)
    return std::string_view(table.tail->text).substr(std::min(begin, table.tail->text.size()));
  return table.store->view(TextStore::SHOWING, begin, length);
}

bool offset_in_rows(const RowTable& table, const char* p, size_t& offset) {
  if (!table.tail) return table.store != nullptr && table.store->offset_of(p, offset);
  const std::string& text = table.tail->text;
  if (p < text.data() || p > text.data() + text.size()) return false;
  offset = static_cast<size_t>(p - text.data());
  return true;
}

std::string_view row_text(const RowTable& table, int32_t row) {
  std::size_t begin = row_offset(table, row);
  std::size_t length = row_offset(table, row + 1) - begin;
  // A file cut short since shows what is left of the row.
  return text_of_rows(table, begin, length).substr(0, length);
}

int16_t line_state(const RowTable& table, int32_t row) {
  return static_cast<int16_t>(entry_of(table, row) & 1);
}

void set_line_state(RowTable& table, int32_t row, int16_t on) {
  const auto i = static_cast<std::size_t>(row);
  const uint64_t entry = (entry_of(table, row) & ~uint64_t{1}) | static_cast<uint64_t>(on != 0);
  if (table.tail) {
    table.tail->rows[i] = entry;
  } else {
    table.rows.set(i, entry);
  }
}

int32_t row_holding(const RowTable& table, std::size_t offset) {
  const uint64_t key = static_cast<uint64_t>(offset) << 1 | 1;
  size_t low = 0;
  size_t high = static_cast<size_t>(last_line(table) + 1);
  while (low < high) {
    size_t middle = low + (high - low) / 2;
    if (entry_of(table, static_cast<int32_t>(middle)) <= key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return std::max<int32_t>(0, static_cast<int32_t>(low) - 1);
}

}  // namespace vokri
