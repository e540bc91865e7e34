// A second opinion on a text's form. The start of the text is read under
// every reading (AN in each marker style, plain Shift_JIS, KW, KS, and the
// Korean forms vokri does not read: CP949 and Johab) and each reading is
// scored by the bits it takes to say the text in it: valid codes cost few,
// the Hangul syllables real Korean uses fewer, Japanese kana few, markers
// little when they pair up around Hangul, bad codes many. The cheapest
// reading wins; it is clear when every reading that gives another result
// takes at least kClearMargin bits more. UTF-8 and binary are recognised
// by their bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/settings.h"

namespace vokri {

enum class TextForm { EMPTY, ASCII, DOS, UTF8, CP949, JOHAB, BINARY };

// How many bytes of a text the opinion reads.
constexpr size_t kOpinionSample = 64 << 10;
// Bits by which the best reading must beat every other to be clear.
constexpr int64_t kClearMargin = 16;

struct Reading {
  TextForm form = TextForm::DOS;
  int16_t text_mode = MODE_TEXT;  // for dos: MODE_AN, MODE_TEXT, MODE_KW or MODE_KS
  int16_t marker_style = 0;       // for MODE_AN
  bool operator==(const Reading&) const = default;
};

struct FormOpinion {
  Reading best;
  Reading runner_up;        // the next reading with another result (when any)
  int64_t margin_bits = 0;  // how much more runner_up takes
  bool clear = false;
  uint32_t bad_characters = 0;  // in the best reading, over the sample
  bool markers_met[3] = {};     // a marker of each style in the AN reading
};

// `bytes`: the start of a file as it holds them (or as DOS text mode read
// them: carriage returns and a Ctrl-Z are read here as DOS does). `cut`:
// the file goes on past them, so a character cut at the end is not bad.
FormOpinion second_opinion(std::string_view bytes, bool cut);

// "AN with [ ] markers", "plain Shift_JIS", "KW", "UTF-8", ...
std::string reading_name(const Reading& reading);
// The short name of a form: "AN", "TEXT", "KW", "KS", "UTF-8", ...
std::string form_word(const Reading& reading);
// The option words vokri needs to show `reading` when its own guess is
// `guess` ("-o", "-an -jh", "-ks", or "" when none is needed); for plain
// Shift_JIS shown alike in AN, "".
std::string option_words(const Reading& reading, int16_t guess);
// What reads a text vokri does not: "iconv -f CP949", ...; "" for binary.
std::string outside_reader(TextForm form);
// Whether `reading` shows the text as vokri shows it in `mode` and `style`
// (plain Shift_JIS counts as AN in any style whose markers it lacks).
bool shows_alike(const FormOpinion& opinion, int16_t mode, int16_t style);

}  // namespace vokri

namespace vokri {

// What the viewer tells before its screen opens, or nothing: a text of no
// DOS form, or one the second opinion clearly reads otherwise than vokri
// is about to show it (`mode`, `style`) when that mode was vokri's own
// guess (`guessed`). `name` is the file as given; empty for standard input.
std::optional<std::string> viewer_hint(const std::string& name, std::string_view text, int16_t mode,
                                       int16_t style, bool guessed);

}  // namespace vokri
