#include "text/search.h"

#include <algorithm>

#include "machine/services.h"
#include "pager/pager.h"
#include "pager/row_text.h"
#include "text/text.h"

namespace vokri {

namespace {

// The text is searched this much at a time, row by row; a match may run
// this far past the piece it begins in.
constexpr size_t kPiece = size_t{1} << 20;
constexpr size_t kMatchRoom = 4096;

constexpr char kNotFound[] =
    "Pattern not found  \xc3\xa3\xc1\xf6 \xb8\xf8\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9";
constexpr char kWrappedToTop[] =
    "Search went on from the top  \xc3\xb3\xc0\xbd\xba\xce\xc5\xcd \xb4\xd9\xbd\xc3 "
    "\xc3\xa3\xbe\xd2\xbd\xc0\xb4\xcf\xb4\xd9";
constexpr char kWrappedToEnd[] =
    "Search went on from the end  \xb3\xa1\xbf\xa1\xbc\xad\xba\xce\xc5\xcd \xb4\xd9\xbd\xc3 "
    "\xc3\xa3\xbe\xd2\xbd\xc0\xb4\xcf\xb4\xd9";

const RowTable& rows_of(const Pager& pager) { return pager.text.records.line_table; }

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

// The rows [row, end) of one piece from `row` on: about kPiece bytes, cut
// as far as they reach; end is past the last row at the text's end.
int32_t piece_end(const Pager& pager, int32_t row) {
  const RowTable& rows = rows_of(pager);
  size_t reach = row_offset(rows, row) + kPiece;
  cut_through_offset(pager.text, reach);
  if (rows.cut_done && reach >= rows.cut_offset) return last_line(rows) + 1;
  return std::max(row + 1, row_holding(rows, reach));
}

// Calls `look` with each piece from row `row` to byte `limit` (or the
// end), its text and its place; stops when `look` returns true.
template <typename Look>
void through_pieces(const Pager& pager, int32_t row, size_t limit, Look look) {
  const RowTable& rows = rows_of(pager);
  while (cut_through_row(pager.text, row)) {
    const size_t begin = row_offset(rows, row);
    if (begin >= limit) return;
    const int32_t next = piece_end(pager, row);
    const size_t end = std::min(row_offset(rows, next), limit);
    std::string_view piece = rows.store->view(TextStore::SHOWING, begin, end - begin + kMatchRoom);
    if (look(piece, TextPlace{0, line_state(rows, row)}, begin, end - begin)) return;
    row = next;
  }
}

std::optional<Found> moved(std::optional<Found> found, size_t by) {
  if (found) found = Found{found->begin + by, found->end + by};
  return found;
}

std::optional<Found> first_from(const Pager& pager, const std::vector<SearchCharacter>& needle,
                                int32_t row, size_t limit) {
  const SearchTables& tables = tables_of(pager);
  std::optional<Found> found;
  through_pieces(pager, row, limit,
                 [&](std::string_view piece, TextPlace from, size_t at, size_t size) {
                   found = moved(find_first(tables, piece, needle, from, size), at);
                   return found.has_value();
                 });
  return found;
}

std::optional<Found> last_from(const Pager& pager, const std::vector<SearchCharacter>& needle,
                               int32_t row) {
  const SearchTables& tables = tables_of(pager);
  std::optional<Found> found;
  through_pieces(pager, row, SIZE_MAX,
                 [&](std::string_view piece, TextPlace from, size_t at, size_t size) {
                   if (auto f = find_last(tables, piece, needle, from, size)) found = moved(f, at);
                   return false;
                 });
  return found;
}

// After the top row to the end, then from the start up to the row after it.
Outcome search_forward(const Pager& pager, const std::vector<SearchCharacter>& needle) {
  const RowTable& rows = rows_of(pager);
  int32_t next = pager.records.top_line + 1;
  if (auto f = first_from(pager, needle, next, SIZE_MAX)) return {f};
  if (last_line(rows) < 0) return {};
  size_t limit = row_offset(rows, std::min(next, last_line(rows) + 1));
  return {first_from(pager, needle, 0, limit), true};
}

// The last match before the top row, piece by piece back to the start;
// then the last one from the top row to the end.
Outcome search_backward(const Pager& pager, const std::vector<SearchCharacter>& needle) {
  const RowTable& rows = rows_of(pager);
  const SearchTables& tables = tables_of(pager);
  cut_through_row(pager.text, pager.records.top_line);
  int32_t top = std::min(pager.records.top_line, last_line(rows) + 1);
  for (size_t end = row_offset(rows, top); end > 0;) {
    int32_t row = row_holding(rows, end > kPiece ? end - kPiece : 0);
    size_t begin = row_offset(rows, row);
    std::string_view piece = rows.store->view(TextStore::SHOWING, begin, end - begin + kMatchRoom);
    if (auto f = find_last(tables, piece, needle, {0, line_state(rows, row)}, end - begin))
      return {moved(f, begin)};
    end = begin;
  }
  if (top > last_line(rows) && rows.cut_done) return {};
  return {last_from(pager, needle, top), true};
}

// Among the end's rows alone, as the whole text's search would find it
// there: after the top row to the end, or the last one before the top row.
std::optional<Found> within_tail(const Pager& pager, const std::vector<SearchCharacter>& needle,
                                 bool backward) {
  const RowTable& rows = rows_of(pager);
  const int32_t top = pager.records.top_line;
  const int32_t from = backward ? 0 : top + 1;
  const int32_t to = backward ? top : last_line(rows) + 1;
  if (from >= to) return {};
  const size_t begin = row_offset(rows, from);
  const size_t end = row_offset(rows, to);
  std::string_view piece = text_of_rows(rows, begin, end - begin + kMatchRoom);
  const TextPlace place{0, line_state(rows, from)};
  const SearchTables& tables = tables_of(pager);
  return moved(backward ? find_last(tables, piece, needle, place, end - begin)
                        : find_first(tables, piece, needle, place, end - begin),
               begin);
}

}  // namespace

// From the row above: a match may run on into the first row.
void mark_matches(const Pager& pager, int32_t first, int32_t last) {
  const RowTable& rows = rows_of(pager);
  const std::u16string& typed = pager.records.search.text;
  cut_ready_through_row(pager.text, last + 1);
  last = std::min(last, last_line(rows));
  if (typed.empty() || first > last) {
    clear_highlight(pager.text);
    return;
  }
  int32_t from = std::max(0, first - 1);
  const size_t begin = row_offset(rows, from);
  const size_t end = row_offset(rows, last + 1);
  std::string_view piece = text_of_rows(rows, begin, end - begin + kMatchRoom);
  std::vector<Found> found =
      find_all(tables_of(pager), piece, needle_of(pager.text.services, typed),
               {0, line_state(rows, from)}, end - begin);
  std::vector<ByteSpan> spans;
  spans.reserve(found.size());
  for (const Found& f : found) spans.push_back({f.begin + begin, f.end + begin});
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
  bool left_tail = false;
  if (rows_of(pager).tail) {
    if (auto found = within_tail(pager, needle, backward)) {
      pager.records.top_line = row_holding(rows_of(pager), found->begin);
      redraw_page(pager, pager.records.top_line, rows_of(pager));
      return;
    }
    // Any further the search goes through the rows counted from the start.
    leave_tail(pager);
    left_tail = true;
  }
  Outcome outcome = backward ? search_backward(pager, needle) : search_forward(pager, needle);
  if (!outcome.found) {
    // The top row's number is known now.
    if (left_tail) redraw_page(pager, pager.records.top_line, rows_of(pager));
    show_message(pager, kNotFound);
    return;
  }
  pager.records.top_line = row_holding(rows_of(pager), outcome.found->begin);
  redraw_page(pager, pager.records.top_line, rows_of(pager));
  if (outcome.wrapped) show_message(pager, backward ? kWrappedToEnd : kWrappedToTop);
}

}  // namespace vokri
