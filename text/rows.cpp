#include <algorithm>
#include <cstring>
#include <new>

#include "display/display.h"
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

void cut_rows(const Text& text, std::string_view whole_text) {
  cut_rows(text, whole_text, text.display.screen_geometry.columns);
}

void cut_rows(const Text& text, std::string_view whole_text, int columns) {
  RowTable& table = text.records.line_table;
  table.text = whole_text;
  table.rows.clear();
  const auto* begin = reinterpret_cast<const uint8_t*>(whole_text.data());
  Cutter cut{text.records, text.settings.text_mode, tab_stop_width(text.settings.tab_width),
             columns, begin + whole_text.size()};
  note_marker_starts(cut);
  note_byte_kinds(cut);
  int16_t hangul_on = 0;
  try {
    for (const uint8_t* p = begin; p < cut.end; p = row_end(cut, p, hangul_on)) {
      table.rows.push_back(static_cast<uint64_t>(p - begin) << 1 | (hangul_on & 1));
    }
  } catch (const std::bad_alloc&) {
    // As many rows as memory holds: the text ends at the last one stored.
  }
  set_line_count(text.display, last_line(table));
}

int32_t last_line(const RowTable& table) { return static_cast<int32_t>(table.rows.size()) - 1; }

std::size_t row_offset(const RowTable& table, int32_t row) {
  if (row > last_line(table)) return table.text.size();
  return static_cast<std::size_t>(table.rows[static_cast<std::size_t>(row)] >> 1);
}

std::string_view row_text(const RowTable& table, int32_t row) {
  std::size_t begin = row_offset(table, row);
  return table.text.substr(begin, row_offset(table, row + 1) - begin);
}

int16_t line_state(const RowTable& table, int32_t row) {
  return static_cast<int16_t>(table.rows[static_cast<std::size_t>(row)] & 1);
}

void set_line_state(RowTable& table, int32_t row, int16_t on) {
  uint64_t& entry = table.rows[static_cast<std::size_t>(row)];
  entry = (entry & ~uint64_t{1}) | static_cast<uint64_t>(on != 0);
}

int32_t row_holding(const RowTable& table, std::size_t offset) {
  auto after = std::upper_bound(table.rows.begin(), table.rows.end(),
                                static_cast<uint64_t>(offset) << 1 | 1);
  return std::max<int32_t>(0, static_cast<int32_t>(after - table.rows.begin()) - 1);
}

}  // namespace vokri
