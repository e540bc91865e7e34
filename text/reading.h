// How the bytes of a text are read: the byte classes of each text mode, the
// Hangul on/off markers, detection and the KS C 5601 conversions. The
// viewer's composition, the converter and the monitor read text through
// these rules alone; the code block walks are the font's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "chars/chars.h"
#include "font/font.h"
#include "text/settings.h"

namespace vokri {

// DOS text-mode reading: carriage returns are dropped, Ctrl-Z ends the text.
constexpr uint8_t kDroppedByte = 0x0D;
constexpr uint8_t kTextEnd = 0x1A;

// The DOS text-mode reading, in place: of the `size` bytes at `p`, what text
// mode keeps moves to the front, and the count kept is returned. A Ctrl-Z
// ends the text (`ended` is set; nothing after it is kept); each run of
// carriage returns before it is told to `dropped(at, count)`: `count` of
// them came just before kept byte `at`. The viewer's store and the
// converter read through this one function.
template <typename Dropped>
size_t keep_dos_text(uint8_t* p, size_t size, bool& ended, Dropped&& dropped) {
  if (const auto* stop = static_cast<const uint8_t*>(std::memchr(p, kTextEnd, size))) {
    size = static_cast<size_t>(stop - p);
    ended = true;
  }
  const auto* first = static_cast<const uint8_t*>(std::memchr(p, kDroppedByte, size));
  if (first == nullptr) return size;
  size_t put = static_cast<size_t>(first - p);
  for (size_t get = put; get < size;) {
    const size_t run_start = get;
    while (get < size && p[get] == kDroppedByte) ++get;
    dropped(put, get - run_start);
    const auto* next = static_cast<const uint8_t*>(std::memchr(p + get, kDroppedByte, size - get));
    const size_t end = next != nullptr ? static_cast<size_t>(next - p) : size;
    std::memmove(p + put, p + get, end - get);
    put += end - get;
    get = end;
  }
  return put;
}

// Whether `byte` begins a double-byte character in `mode`; only the first
// byte decides, the trail may be any byte.
constexpr bool is_double_byte(int16_t mode, uint8_t byte) {
  return mode == MODE_KS ? sjis::is_euc_byte(byte) : sjis::begins_double_byte(byte);
}

// The 16-bit code of a double-byte character as `mode` reads it.
uint16_t character_code(int16_t mode, uint8_t lead, uint8_t trail);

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

}  // namespace vokri
