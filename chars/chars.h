// The character rules everything shares, from the system to the build
// tools: UTF-8 both ways, the Shift_JIS byte classes, KS C 5601 and the
// Shift_JIS form its codes take as font codes, the printer kinds, and the
// text modes with their names. No state, no I/O, nothing from above this folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vokri {

// --- UTF-8 -----------------------------------------------------------------

constexpr size_t kMostUtf8Bytes = 4;

// The UTF-8 bytes of `c` at `out` (room for kMostUtf8Bytes); returns their
// count, 0 for a surrogate or a number past U+10FFFF.
size_t put_utf8(char32_t c, char* out);
// The bytes of `c`; U+FFFD's for a number that is no character.
std::string utf8_of(char32_t c);
void append_utf8(std::string& out, char32_t c);

// The bytes a strict sequence that starts with `lead` takes: 1 to 4, 0 for
// a byte that starts none (a continuation, C0h, C1h, F5h and up).
constexpr size_t utf8_sequence_length(uint8_t lead) {
  return lead < 0x80   ? 1
         : lead < 0xC2 ? 0
         : lead < 0xE0 ? 2
         : lead < 0xF0 ? 3
         : lead < 0xF5 ? 4
                       : 0;
}

// One step through UTF-8. Strict: no overlong forms, no surrogates, nothing
// past U+10FFFF. A bad step's length is the bytes that belong to no
// character (at least one); `incomplete` when the bytes end inside a
// sequence that may still be whole.
struct Utf8Step {
  char32_t code_point = 0;
  size_t length = 1;
  bool valid = false;
  bool incomplete = false;
};
// `left` is at least 1.
Utf8Step next_utf8(const uint8_t* p, size_t left);
inline Utf8Step next_utf8(std::string_view text) {
  return next_utf8(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
// The one character of `text`: nothing when it is empty, malformed or longer.
std::optional<char32_t> code_point_of_utf8(std::string_view text);
bool is_valid_utf8(std::string_view text);

// --- Shift_JIS byte classes, each deliberate variant named ----------------

namespace sjis {

// The console driver: a lead and a trail form one double-byte character.
constexpr bool is_lead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool is_trail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// The system's composer: wider than the console (0x80 and 0xFD-0xFF too),
// and whatever follows is the trail.
constexpr bool begins_double_byte(uint8_t b) { return (b >= 0x80 && b <= 0x9F) || b >= 0xE0; }

// Leads of the 94 x 94 codes (JIS X 0208 rows, or KS C 5601 rows carried in
// Shift_JIS form): 0xF0-0xFC are user-defined.
constexpr bool is_jis_lead(uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
}
// Trails from 0x9F on stand for the even row of a lead's pair of rows.
constexpr bool is_even_row_trail(uint8_t b) { return b >= 0x9F && b <= 0xFC; }

// KS C 5601 in EUC form: both bytes of a pair.
constexpr bool is_euc_byte(uint8_t b) { return b >= 0xA1 && b <= 0xFE; }

constexpr int kLeadCount = 60;    // 0x81-0x9F, 0xE0-0xFC
constexpr int kTrailCount = 188;  // 0x40-0x7E, 0x80-0xFC
constexpr int kPairCount = kLeadCount * kTrailCount;

// Dense index of a double-byte code, 0..kPairCount-1; -1 when the bytes are
// no lead and trail.
constexpr int pair_index(uint8_t lead, uint8_t trail) {
  if (!is_lead(lead) || !is_trail(trail)) return -1;
  int l = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
  int t = trail <= 0x7E ? trail - 0x40 : trail - 0x80 + 63;
  return l * kTrailCount + t;
}

}  // namespace sjis

// --- KS C 5601 and the Shift_JIS form of font codes ------------------------

// Lead and trail of a KS C 5601 pair (EUC form) into the Shift_JIS form of
// the font code, in 16-bit arithmetic, as the system converts a KS text.
void ks_to_sjis(uint16_t& lead, uint16_t& trail);
// The KS C 5601 code (EUC form) of a font code in Shift_JIS form; 0 for a
// code that is no row and cell of the standard.
uint16_t sjis_form_to_ks(uint16_t code);

// --- Printer kinds ---------------------------------------------------------

// The printers the viewer prints for and the preview reads back.
enum PrinterKind : int16_t { PRINTER_NONE = 0, PRINTER_PR201 = 1, PRINTER_ESCP = 2 };

// --- Text modes ------------------------------------------------------------

enum : int16_t { MODE_AUTO = -1, MODE_AN = 0, MODE_TEXT = 1, MODE_KW = 2, MODE_KS = 3 };

// "AN", "TEXT", "KW", "KS"; "AUTO" for MODE_AUTO and anything else.
const char* mode_name(int16_t mode);
// The mode a name stands for, in either case ("ks", "KS"); MODE_AUTO for
// "auto"; nothing for a name of no mode.
std::optional<int16_t> mode_of_name(std::string_view name);

}  // namespace vokri
