#include "text/search.h"

#include <algorithm>

#include "machine/services.h"
#include "pager/pager.h"
#include "pager/row_text.h"
#include "text/text.h"

namespace vokri {

namespace {

// Backward searches read the text forward, this many rows at a time.
constexpr int32_t kBackwardBlock = 4096;

constexpr char kNotFound[] =
    "Pattern not found  \xc3\xa3\xc1\xf6 \xb8\xf8\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9";
constexpr char kWrappedToTop[] =
    "Search went on from the top  \xc3\xb3\xc0\xbd\xba\xce\xc5\xcd \xb4\xd9\xbd\xc3 "
    "\xc3\xa3\xbe\xd2\xbd\xc0\xb4\xcf\xb4\xd9";
constexpr char kWrappedToEnd[] =
    "Search went on from the end  \xb3\xa1\xbf\xa1\xbc\xad\xba\xce\xc5\xcd \xb4\xd9\xbd\xc3 "
    "\xc3\xa3\xbe\xd2\xbd\xc0\xb4\xcf\xb4\xd9";

const RowTable& rows_of(const Pager& pager) { return pager.text.records.line_table; }

TextPlace row_place(const RowTable& rows, int32_t row) {
  return {row_offset(rows, row), line_state(rows, row)};
}

std::vector<SearchCharacter> needle_of(Services& services, std::u16string_view typed) {
  std::vector<SearchCharacter> needle;
  for (char32_t c : code_points(typed)) {
    needle.push_back(search_character(c, services.dos_code_page_code(c, CodePage::SHIFT_JIS),
                                      services.dos_code_page_code(c, CodePage::KS_C_5601)));
  }
  return needle;
}

// The tables of the mode and marker style in force, built again only when
// either has changed.
const SearchTables& tables_of(const Pager& pager) {
  SearchRecords& search = pager.records.search;
  const Settings& settings = pager.text.settings;
  if (!search.tables || search.tables->mode != settings.text_mode ||
      search.tables_marker_style != settings.marker_style) {
    search.tables = make_search_tables(settings.text_mode, settings.marker_style,
                                       pager.text.font.code_block_table);
    search.tables_marker_style = settings.marker_style;
  }
  return *search.tables;
}

struct Outcome {
  std::optional<Found> found;
  bool wrapped = false;
};

// After the top row to the end, then from the start up to the row after it.
Outcome search_forward(const Pager& pager, const std::vector<SearchCharacter>& needle) {
  const RowTable& rows = rows_of(pager);
  const SearchTables& tables = tables_of(pager);
  int32_t next = pager.records.top_line + 1;
  std::string_view text = rows.text;
  if (next <= last_line(rows)) {
    if (auto f = find_first(tables, text, needle, row_place(rows, next), text.size())) return {f};
  }
  if (last_line(rows) < 0) return {};
  size_t limit = row_offset(rows, std::min(next, last_line(rows) + 1));
  return {find_first(tables, text, needle, row_place(rows, 0), limit), true};
}

// The last match before the top row, block by block back to the start;
// then the last one from the top row to the end.
Outcome search_backward(const Pager& pager, const std::vector<SearchCharacter>& needle) {
  const RowTable& rows = rows_of(pager);
  const SearchTables& tables = tables_of(pager);
  std::string_view text = rows.text;
  int32_t top = std::min(pager.records.top_line, last_line(rows) + 1);
  for (int32_t end = top; end > 0; end -= kBackwardBlock) {
    int32_t begin = std::max(0, end - kBackwardBlock);
    if (auto f = find_last(tables, text, needle, row_place(rows, begin), row_offset(rows, end)))
      return {f};
  }
  if (top > last_line(rows)) return {};
  return {find_last(tables, text, needle, row_place(rows, top), text.size()), true};
}

}  // namespace

// From the row above: a match may run on into the first row.
void mark_matches(const Pager& pager, int32_t first, int32_t last) {
  const RowTable& rows = rows_of(pager);
  const std::u16string& typed = pager.records.search.text;
  last = std::min(last, last_line(rows));
  if (typed.empty() || first > last) {
    clear_highlight(pager.text);
    return;
  }
  int32_t from = std::max(0, first - 1);
  std::vector<Found> found =
      find_all(tables_of(pager), rows.text, needle_of(pager.text.services, typed),
               row_place(rows, from), row_offset(rows, last + 1));
  std::vector<ByteSpan> spans;
  spans.reserve(found.size());
  for (const Found& f : found) spans.push_back({f.begin, f.end});
  set_highlights(pager.text, std::move(spans));
}

void search(const Pager& pager, int16_t command) {
  SearchRecords& search = pager.records.search;
  if (command == CMD_SEARCH_FORWARD || command == CMD_SEARCH_BACKWARD) {
    auto typed = read_search_text(pager, command == CMD_SEARCH_FORWARD ? '/' : '?');
    give_back_labels(pager);
    if (!typed) return;
    // An empty text searches again for the last one, as less does.
    if (!typed->empty()) search.text = *typed;
    search.backward = command == CMD_SEARCH_BACKWARD;
  }
  if (search.text.empty()) return;
  bool backward = search.backward != (command == CMD_SEARCH_PREVIOUS);
  std::vector<SearchCharacter> needle = needle_of(pager.text.services, search.text);
  Outcome outcome = backward ? search_backward(pager, needle) : search_forward(pager, needle);
  if (!outcome.found) {
    show_message(pager, kNotFound);
    return;
  }
  pager.records.top_line = row_holding(rows_of(pager), outcome.found->begin);
  redraw_page(pager, pager.records.top_line, rows_of(pager));
  if (outcome.wrapped) show_message(pager, backward ? kWrappedToEnd : kWrappedToTop);
}

}  // namespace vokri
