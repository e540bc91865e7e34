// The one door between the system and the world: every DOS and BIOS service,
// I/O port, video memory, the BIOS data area, console output, the
// environment, standard input and the end of the program. The system's code
// reaches nothing else, apart from opening and reading files.
#pragma once

#include <locale.h>
#include <string.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/hardware.h"

namespace vokri {

// Thrown by Services::exit_program; the main catches it, restores the host
// and returns `code`.
struct ProgramEnd {
  int code;
};

// A file the system opened itself (a text, a font), closed when it goes.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OwnedFile = std::unique_ptr<std::FILE, FileCloser>;

// Standard input that can't be read (a directory, an I/O error): not its end.
constexpr int kReadError = -2;

// What one key did to a line being typed (dos_line_input).
enum LineInputResult : uint8_t {
  LINE_UNCHANGED,  // a key the line input takes no notice of
  LINE_EDITED,     // a character added, or the last one taken off
  LINE_ENTERED,    // Enter: the line is complete
  LINE_CANCELLED,  // Esc
  // The screen changed size (the key no keyboard has): the caller draws its
  // screen again, the line as it was.
  LINE_NEW_SCREEN,
};

// The PC's code pages, for the characters of a typed line.
enum class CodePage : uint8_t {
  SHIFT_JIS,  // code page 932, the console's
  KS_C_5601,  // EUC form (row and cell + A0h), the Hangul font's order
};

class Services {
 public:
  virtual ~Services() = default;

  // Standard output: one byte, on the console before the call returns.
  virtual void console_write(uint8_t byte) = 0;
  // console_write() of each byte in turn.
  virtual void console_write_bytes(std::string_view bytes) {
    for (char c : bytes) console_write(static_cast<uint8_t>(c));
  }
  // Console clear: whole window blank in the current attribute, cursor 0,0.
  virtual void console_clear() = 0;

  virtual std::optional<std::string> environment(const std::string& name) = 0;
  // Standard input, raw bytes (no text-mode translation); -1 at its end,
  // kReadError once a read has failed.
  virtual int standard_input() = 0;
  // How many calls of standard_input() return at once now (its end or a
  // failure counts as one): 0 while the bytes still to come are not there
  // yet. A host that holds standard input whole, or reads it only as a
  // whole, never makes anyone wait.
  virtual size_t standard_input_ready() { return SIZE_MAX; }
  // The bytes standard_input() would give now, up to `size` of them into
  // `out` and up to the first `last` (taken too); how many. 0 when none has
  // come yet, and at its end.
  virtual size_t standard_input_now(char* out, size_t size, char last);
  // Standard input as a file that can be read again anywhere (it is
  // redirected from one), at the offset standard input has; none elsewhere,
  // and then it is read as it comes.
  virtual OwnedFile standard_input_file() { return nullptr; }
  // A named file that can't be read again (a pipe): whether the host takes
  // it and gives it through the standard_input calls from now on, as it
  // comes. Taken, `file` is left empty.
  virtual bool read_as_standard_input(OwnedFile& /*file*/) { return false; }

  // I/O ports. A 16-bit write to 0x3CE is index (low) and value (high).
  virtual void port_out8(uint16_t port, uint8_t value) = 0;
  virtual void port_out16(uint16_t port, uint16_t value) = 0;
  virtual uint8_t port_in8(uint16_t port) = 0;

  // Video memory at segment:offset (A000h planar VGA, B800h/BA00h palmtop).
  virtual void memory_write8(uint16_t segment, uint16_t offset, uint8_t value) = 0;
  virtual uint8_t memory_read8(uint16_t segment, uint16_t offset) = 0;
  // VGA stores through the bit mask, two bytes a row word w, the rows
  // `pitch` bytes apart from segment:offset on (offsets modulo 64 KiB). For
  // each w, in this order: the bit mask to w's low byte, that byte stored at
  // the row's offset, the bit mask to w's high byte, the low byte stored at
  // the next offset, the bit mask to FFh. These are exactly the calls below;
  // a PC may make a glyph's eighty writes faster together than one by one.
  virtual void masked_row_stores(uint16_t segment, uint16_t offset, uint16_t pitch,
                                 std::span<const uint16_t> rows) {
    for (const uint16_t word : rows) {
      const auto left = static_cast<uint8_t>(word & 0xFF);
      port_out16(hw::kGraphicsIndex, hw::graphics_word(hw::GC_BIT_MASK, left));
      memory_write8(segment, offset, left);
      port_out16(hw::kGraphicsIndex,
                 hw::graphics_word(hw::GC_BIT_MASK, static_cast<uint8_t>(word >> 8)));
      memory_write8(segment, static_cast<uint16_t>(offset + 1), left);
      port_out16(hw::kGraphicsIndex, hw::graphics_word(hw::GC_BIT_MASK, 0xFF));
      offset = static_cast<uint16_t>(offset + pitch);
    }
  }

  // BIOS data area, segment 0040h.
  virtual uint8_t bios_data8(uint16_t offset) = 0;
  virtual uint16_t bios_data16(uint16_t offset) = 0;

  // INT 10h 02h: cursor to row, column on page 0.
  virtual void bios_set_cursor(uint8_t row, uint8_t column) = 0;
  // INT 10h 06h / 07h: scroll the window top..bottom, left..right by `lines`,
  // filling the freed rows with `attribute`.
  virtual void bios_scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                              uint8_t bottom, uint8_t right) = 0;
  virtual void bios_scroll_down(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                                uint8_t bottom, uint8_t right) = 0;

  // INT 16h 02h: AL, bit 0 right Shift, bit 1 left Shift.
  virtual uint8_t bios_shift_flags() = 0;
  // INT 16h AX=0305h: BH delay, BL rate.
  virtual void bios_set_typematic(uint8_t delay, uint8_t rate) = 0;
  // INT 15h AX=4DD4h: BX as the call leaves it.
  virtual uint16_t bios_palmtop_id() = 0;

  // INT 21h 0Ch with AL=07h: flush type-ahead, read one key without echo.
  virtual uint8_t dos_flush_read_key() = 0;
  // INT 21h 07h: next key byte without echo.
  virtual uint8_t dos_read_key() = 0;
  // INT 21h 0Bh: a key is waiting; it stays unread.
  virtual bool dos_key_waiting() = 0;
  // INT 21h 05h: one byte to the standard printer device.
  virtual void dos_printer_out(uint8_t byte) = 0;
  // INT 21h 0Ah, buffered line input, one key a call into the caller's
  // `line` (UTF-16 code units, as typed): a character is added while it
  // fits in `max_units`, Backspace takes the last one off. The console can't
  // show every character, so the caller echoes the line after each call.
  virtual LineInputResult dos_line_input(std::u16string& line, size_t max_units) = 0;
  // The code of `character` in `page`: a byte below 100h, or lead * 256 +
  // trail; 0 when the page has no such character.
  virtual uint16_t dos_code_page_code(char32_t character, CodePage page) = 0;

  // Directories the host adds to the font search after PATH (next to the
  // program, the installed data directory).
  virtual std::vector<std::string> font_directories() = 0;

  // Whether the printer's bytes would go into the text itself: the file
  // `text_file`, or standard input when there is none (the same file by
  // device and inode). Asked before anything is printed.
  virtual bool printer_overwrites(const std::optional<std::string>& /*text_file*/) { return false; }

  [[noreturn]] virtual void exit_program(int code) = 0;

  // A message for a fatal condition met once the screen may be in use: on
  // standard output, or kept by the host to say after the screen is gone.
  virtual void report_fatal(std::string_view message);
  // Work for the time the system waits for a key: the host may call `step`
  // between looks at the keyboard while no key is waiting, until it returns
  // false. Each step is short. A host that never calls it loses nothing:
  // the system does the work when it needs it.
  virtual void set_key_wait_work(std::function<bool()> step) { (void)step; }
};

// Writes a Shift_JIS text to standard output byte by byte, up to its end or
// a zero byte.
inline void console_print(Services& services, std::string_view text) {
  services.console_write_bytes(text.substr(0, text.find('\0')));
}

// Why a file operation failed (an errno value), in English whatever the
// user's locale: the system's messages are English, and its console bytes
// Shift_JIS.
inline std::string file_error_reason(int error) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return c_locale ? strerror_l(error, c_locale) : "error " + std::to_string(error);
}

// What `input` has ready, byte by byte, for a standard_input_now of its own.
template <class Input>
size_t standard_input_now_of(Input& input, char* out, size_t size, char last) {
  size_t got = 0;
  for (size_t ready = input.standard_input_ready(); got < size && ready > 0; --ready) {
    const int c = input.standard_input();
    if (c < 0) break;
    out[got++] = static_cast<char>(c);
    if (out[got - 1] == last) break;
  }
  return got;
}

inline void Services::report_fatal(std::string_view message) { console_print(*this, message); }

inline size_t Services::standard_input_now(char* out, size_t size, char last) {
  return standard_input_now_of(*this, out, size, last);
}

// Ends the program with `code`.
[[noreturn]] inline void end_program(Services& services, int code) {
  services.exit_program(code);
  // Unreached with a Services that keeps its promise; the end stays an end.
  throw ProgramEnd{code};
}

}  // namespace vokri
