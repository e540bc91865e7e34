// How the bytes of a text are read: the text modes and their byte classes,
// the Hangul on/off markers, detection, the KS C 5601 conversions and the
// code block table. The viewer's composition, the converter and any search
// read text through these rules alone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vokri {

enum : int16_t { MODE_AUTO = -1, MODE_AN = 0, MODE_TEXT = 1, MODE_KW = 2, MODE_KS = 3 };

// DOS text-mode reading: carriage returns are dropped, Ctrl-Z ends the text.
constexpr uint8_t kDroppedByte = 0x0D;
constexpr uint8_t kTextEnd = 0x1A;

// Whether `byte` begins a double-byte character in `mode`; only the first
// byte decides, the trail may be any byte.
constexpr bool is_double_byte(int16_t mode, uint8_t byte) {
  if (mode == MODE_KS) return byte >= 0xA1 && byte <= 0xFE;
  return (byte >= 0x80 && byte <= 0x9F) || byte >= 0xE0;
}

// Lead and trail of a KS C 5601 pair (EUC form) into the Shift_JIS form of
// the font code, in 16-bit arithmetic.
void ks_to_sjis(uint16_t& lead, uint16_t& trail);
// The 16-bit code of a double-byte character as `mode` reads it.
uint16_t character_code(int16_t mode, uint8_t lead, uint8_t trail);
// The KS C 5601 code (EUC form) of a font code in Shift_JIS form; 0 for a
// code that is no row and cell of the standard.
uint16_t sjis_form_to_ks(uint16_t code);

// One row of the marker table; the strings are Shift_JIS bytes.
struct MarkerStrings {
  const char* on;
  const char* off;
  const char* alternate_on;
  const char* alternate_off;
};
constexpr int kMarkerStyles = 3;
// `style` 0 to 2.
const MarkerStrings& marker_strings(int16_t style);
// The length of `marker` when all its bytes are at `p` (which must hold a
// terminator or enough bytes), else 0; an empty marker matches nothing.
size_t marker_match(const uint8_t* p, const char* marker);
// The marker at `p` as the text meets it, only in MODE_AN: on-markers only
// while Hangul is off, off-markers in either state. Returns its length (0
// when there is none) and switches `hangul_on`.
size_t pass_marker(const MarkerStrings& markers, const uint8_t* p, int16_t& hangul_on);
// Whether a double-byte character is a Hangul font code, not Japanese.
constexpr bool reads_as_hangul(int16_t mode, int16_t hangul_on) {
  return mode != MODE_TEXT && (hangul_on != 0 || mode != MODE_AN);
}

// Detection over the loaded lines, one line at a time: every byte is tried
// as the start of a pattern, and the first pattern in the first examined
// bytes decides.
struct DetectionScan {
  int examined = 0;
  int16_t found = MODE_AUTO;  // MODE_AN or MODE_KS once a pattern is met
  bool finished = false;      // no later line can change the result
};
// `line` is zero-terminated and may end with its line feed.
void detect_scan_line(DetectionScan& scan, const uint8_t* line);
int16_t detection_result(const DetectionScan& scan);

struct CodeBlock {
  uint16_t start = 0;
  uint16_t end = 0;
  bool operator==(const CodeBlock&) const = default;
};
// Up to 255 blocks; the first entry whose start is 0 ends the table.
using CodeBlockTable = std::array<CodeBlock, 256>;

// KS C 5601 (1987) in its own order, each code in Shift_JIS form.
const CodeBlockTable& builtin_code_block_table();
// 16-bit walk of the table; a code in no block gives 0.
uint16_t glyph_index(const CodeBlockTable& table, uint16_t code);
// The same walk, telling a code in no block apart from slot 0.
std::optional<uint16_t> find_slot(const CodeBlockTable& table, uint16_t code);
// The code whose glyph lies in `slot`, walking the blocks as the lookup does.
std::optional<uint16_t> slot_code(const CodeBlockTable& table, int slot);

}  // namespace vokri
