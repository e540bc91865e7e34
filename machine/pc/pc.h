// The emulated PC: exactly the devices the system uses, deterministic, with
// no I/O of its own. The real world (keys, the printer channel, standard
// input and output, the environment) is behind PcHost.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "machine/services.h"

namespace vokri {

class ChangeMarks;

// A geometry the machine cannot have (columns 1-4096, rows 1-256, cell
// height 1-64, bytes per line 0-510 on the VGA, the default pitch included)
// makes Pc's constructor throw std::invalid_argument. An odd VGA
// bytes_per_line is taken down to even, as the CRT controller's Offset
// register counts words; on the palmtop 0 means `columns`, the pitch the
// system assumes there.
struct PcConfig {
  int columns = 80;
  int rows = 25;            // last_row = rows - 1
  int cell_height = 16;     // scan lines a cell (palmtop default 8)
  int bytes_per_line = 0;   // 0: columns rounded up to even
  uint16_t vram_start = 0;  // display start the console driver keeps
  bool palmtop = false;
};

// A key as the PC keyboard sends it: a character, or character 0 and a scan
// code.
struct PcKey {
  uint8_t character = 0;
  uint8_t scan = 0;
  // The character the key types at a line prompt, beyond what `character`
  // can hold (a Hangul syllable comes as character 0, scan code 0); 0 when
  // `character` says it all.
  char32_t text = 0;
  // Pasted, not pressed: only the line input takes it (its `text`); a read
  // of a key press passes it by.
  bool pasted = false;
};

// What the PC asks of the world around it.
class PcHost {
 public:
  virtual ~PcHost() = default;
  // Every byte the system writes to standard output, unchanged, in order.
  virtual void console_output(uint8_t /*byte*/) {}
  // console_output() of each byte of a run the system writes at once, told
  // before the PC takes any of them.
  virtual void console_output_bytes(std::string_view bytes) {
    for (const char byte : bytes) console_output(static_cast<uint8_t>(byte));
  }
  // The console was cleared or scrolled, or a cell or video memory changed
  // (the first such call is when the system first touches the screen). Of a
  // run of video memory writes only the first is told, until the host next
  // reads changes() or video memory; of a run of console bytes written at
  // once, told once after the last.
  virtual void screen_changed() {}
  virtual std::optional<std::string> environment(const std::string& /*name*/) { return {}; }
  virtual int standard_input() { return -1; }
  virtual size_t standard_input_ready() { return SIZE_MAX; }
  virtual size_t standard_input_now(char* out, size_t size, char last) {
    return standard_input_now_of(*this, out, size, last);
  }
  virtual OwnedFile standard_input_file() { return nullptr; }
  virtual bool read_as_standard_input(OwnedFile& /*file*/) { return false; }
  // INT 16h 02h, asked on every read of the Shift flags.
  virtual uint8_t shift_flags() { return 0; }
  // The keyboard's type-ahead is flushed (INT 21h 0Ch).
  virtual void flush_keys() {}
  // Blocks until a key is pressed. May throw ProgramEnd (no more keys).
  virtual PcKey wait_key() = 0;
  // Is a key waiting? It stays unread.
  virtual bool key_waiting() = 0;
  // What the system would do while it waits for a key (Services).
  virtual void set_key_wait_work(std::function<bool()> /*step*/) {}
  // A fatal message the host says itself once its screen is gone; false
  // leaves it to standard output.
  virtual bool keep_fatal_message(std::string_view /*message*/) { return false; }
  virtual void printer_output(uint8_t /*byte*/) {}
  virtual std::vector<std::string> font_directories() { return {}; }
  // Whether the printer output is the text's file (or standard input's).
  virtual bool printer_overwrites(const std::optional<std::string>& /*text_file*/) { return false; }
  // The code page tables: `character`'s code in `page`, 0 when it has none.
  // Without tables only ASCII, which both pages hold as itself.
  virtual uint16_t code_page_code(char32_t character, CodePage /*page*/) {
    return character < 0x80 ? static_cast<uint16_t>(character) : 0;
  }
};

// One cell of the text console. A double-byte character fills two cells:
// the left one holds the lead byte (LEAD), the right one the trail (TRAIL).
struct Cell {
  enum Part : uint8_t { SINGLE, LEAD, TRAIL };
  uint8_t byte = 0x20;
  uint8_t attribute = 0x07;
  Part part = SINGLE;
};

class Keyboard;

class Pc final : public Services {
 public:
  Pc(const PcConfig& config, PcHost& host);
  ~Pc() override;
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  // Services
  void console_write(uint8_t byte) override;
  void console_write_bytes(std::string_view bytes) override;
  void console_clear() override;
  std::optional<std::string> environment(const std::string& name) override;
  int standard_input() override;
  size_t standard_input_ready() override { return host_.standard_input_ready(); }
  size_t standard_input_now(char* out, size_t size, char last) override {
    return host_.standard_input_now(out, size, last);
  }
  OwnedFile standard_input_file() override { return host_.standard_input_file(); }
  bool read_as_standard_input(OwnedFile& file) override {
    return host_.read_as_standard_input(file);
  }
  void port_out8(uint16_t port, uint8_t value) override;
  void port_out16(uint16_t port, uint16_t value) override;
  uint8_t port_in8(uint16_t port) override;
  void memory_write8(uint16_t segment, uint16_t offset, uint8_t value) override;
  uint8_t memory_read8(uint16_t segment, uint16_t offset) override;
  void masked_row_stores(uint16_t segment, uint16_t offset, uint16_t pitch,
                         std::span<const uint16_t> rows) override;
  uint8_t bios_data8(uint16_t offset) override;
  uint16_t bios_data16(uint16_t offset) override;
  void bios_set_cursor(uint8_t row, uint8_t column) override;
  void bios_scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                      uint8_t right) override;
  void bios_scroll_down(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                        uint8_t right) override;
  uint8_t bios_shift_flags() override;
  void bios_set_typematic(uint8_t delay, uint8_t rate) override;
  uint16_t bios_palmtop_id() override;
  uint8_t dos_flush_read_key() override;
  uint8_t dos_read_key() override;
  bool dos_key_waiting() override;
  void dos_printer_out(uint8_t byte) override;
  LineInputResult dos_line_input(std::u16string& line, size_t max_units) override;
  uint16_t dos_code_page_code(char32_t character, CodePage page) override;
  std::vector<std::string> font_directories() override;
  bool printer_overwrites(const std::optional<std::string>& text_file) override {
    return host_.printer_overwrites(text_file);
  }
  [[noreturn]] void exit_program(int code) override;
  void report_fatal(std::string_view message) override;
  void set_key_wait_work(std::function<bool()> step) override;

  // For hosts, snapshots and tests.
  const PcConfig& config() const;  // with defaults resolved
  int columns() const;
  int rows() const;
  int cell_height() const;
  int bytes_per_line() const;
  const Cell& cell(int row, int column) const;
  // The cells of a row on the screen, left to right: columns() of them.
  const Cell* row_cells(int row) const;
  std::pair<int, int> cursor() const;  // column, row
  uint8_t attribute() const;           // the console's current attribute
  // The monitor: what the CRT shows from the display start, pixel for
  // pixel. VGA: columns*8 x rows*cell_height, colour 0..15. Palmtop: 0 or 15.
  int pixel_width() const;
  int pixel_height() const;
  uint8_t pixel(int x, int y) const;
  // A byte of video memory as stored, without touching the latches: VGA
  // plane 0..3 of A000h; on the palmtop plane 0 is the B800h segment
  // (BA00h:x is B800h:x + 2000h).
  uint8_t plane_byte(int plane, uint16_t offset) const;
  // The eight pixels of byte `column` of monitor scan line y, one byte a
  // plane (the palmtop has plane 0 only; the others read 0).
  std::array<uint8_t, 4> scan_bytes(int column, int y) const;
  // Bytes `column` to `column` + `count` - 1 of scan line y as video memory
  // holds them: four an offset, plane 0 first (the palmtop's in the first of
  // each four). A host reads a row of cells a scan line at a time. All of
  // them must be on the screen.
  void scan_line_offsets(int y, int column, int count, uint8_t* bytes) const;
  // The same bytes where video memory holds them, past the screen's edge
  // too, or null where they wrap at 64 KiB; good until the PC runs again.
  // For `lines` scan lines from y, words[l] for line y + l.
  void scan_line_words(int y, int lines, int column, int count, const uint8_t** words) const;
  // What changed, and when, for hosts that show only the changes.
  const ChangeMarks& changes() const;
  uint16_t vram_start() const;
  uint8_t graphics_register(uint8_t index) const;
  std::optional<std::pair<uint8_t, uint8_t>> typematic() const;  // delay, rate
  bool screen_touched() const;  // the system has cleared, scrolled or painted
  // Another screen, as a new display adapter would give it: blank, the
  // registers at their power-on values. The keyboard keeps its keys, so a
  // host may change the screen while the system waits for one.
  void set_screen(const PcConfig& config);

 private:
  struct Devices;
  void tell_host();                     // screen_changed() when something changed
  void write_to_console(uint8_t byte);  // console_write(), inline for a run of bytes
  // memory_write8 apart from its common case.
  [[gnu::noinline]] void write_and_tell(uint16_t segment, uint16_t offset, uint8_t value);
  // masked_row_stores apart from its common case, away from its small code.
  [[gnu::noinline]] void row_stores_each(uint16_t segment, uint16_t offset, uint16_t pitch,
                                         std::span<const uint16_t> rows);

  std::unique_ptr<Devices> devices_;
  std::unique_ptr<Keyboard> keyboard_;
  PcHost& host_;
};

}  // namespace vokri
