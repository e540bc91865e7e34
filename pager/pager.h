// Pager: key commands and paging.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/search.h"
#include "text/text.h"

namespace vokri {

enum : int16_t {
  CMD_NONE = 0,
  CMD_QUIT = 1,
  CMD_LINE_DOWN = 2,
  CMD_LINE_UP = 3,
  CMD_NEXT_MODE = 4,
  CMD_NEXT_MARKER = 5,
  CMD_PAGE_UP = 6,
  CMD_PAGE_DOWN = 7,
  // The screen changed size: probe it again and redraw, keeping the top line.
  CMD_NEW_SCREEN = 8,
  // Keys the original left unnamed.
  CMD_FIRST_PAGE = 9,        // Home, g; with a number before it, that line
  CMD_LAST_PAGE = 10,        // End, G; with a number before it, that line
  CMD_SEARCH_FORWARD = 11,   // '/'
  CMD_SEARCH_BACKWARD = 12,  // '?'
  CMD_SEARCH_NEXT = 13,      // 'n'
  CMD_SEARCH_PREVIOUS = 14,  // 'N'
  CMD_HELP = 15,             // 'h', F9
};

// The longest search text, in UTF-16 units: what fits the bottom row.
constexpr size_t kMaxSearchUnits = 78;

// What the search remembers between commands.
struct SearchRecords {
  std::u16string text;  // the last text searched for; empty before any
  bool backward = false;
  // The scan's tables for the mode and marker style they were built for.
  std::optional<SearchTables> tables;
  int16_t tables_marker_style = 0;
};

// The Hangul state at the start of each row (line_state) is the row table's.
struct PagerRecords {
  int32_t top_line = 0;
  int16_t last_command = CMD_NONE;
  // Digits typed before a command (a line number for g and G); -1 for none.
  int64_t typed_number = -1;
  // The message the bottom row holds instead of the labels; empty for none.
  std::string message;
  SearchRecords search;
};

// What the pager works on: composition with the text's rows, its own records
// and the name the status line shows.
struct Pager {
  Text text;
  PagerRecords& records;
  std::string_view display_name;
};

// The next command from the keyboard; the last one again while Shift is held.
int16_t read_command(const Pager& pager);
// The frame and the text rows from row `first` on.
void redraw_page(const Pager& pager, int32_t first, const RowTable& line_table);
// Home and End, g and G: the first or the last page, or the line typed
// before (1-based). Returns whether the page has to be drawn again.
bool go_to_place(const Pager& pager, int16_t command);
// The end's rows give way to the cut's, the top row kept: the cut goes on
// (with a note on the bottom row for a long text) until it knows where they
// begin. For commands that count rows from the start.
void leave_tail(const Pager& pager);
// Where byte `offset` of the end's rows lies in the whole text (the end's
// rows given way): the cut goes on, with the note, until it knows; the end
// of the text where it ends before them.
size_t place_in_text(const Pager& pager, size_t offset);
// The keys over the page, in English and Korean, until any key.
void show_help(const Pager& pager);
// The bottom row: a prompt for a search text, a message, the labels back.
std::optional<std::u16string> read_search_text(const Pager& pager, char prompt);
void show_message(const Pager& pager, std::string_view message);
void give_back_labels(const Pager& pager);
// The search commands: the prompt, then the next or previous match put on
// the top text row (or a message); draws what it changes itself.
void search(const Pager& pager, int16_t command);
// The screen changed size: probes it, cuts the rows to its width from the
// same top byte and draws the page, with its message, again.
void take_new_screen(const Pager& pager);
// The last search text's matches on rows `first` to `last` are drawn black
// on white; none before a search.
void mark_matches(const Pager& pager, int32_t first, int32_t last);
// Pages until the quit command, which ends the program.
[[noreturn]] void run_pager(const Pager& pager);

}  // namespace vokri
