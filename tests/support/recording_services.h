// A Services that records what the system asks of it, for unit tests that
// check bytes, port words and calls without a whole emulated PC.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "machine/hardware.h"
#include "machine/services.h"

namespace vokri::testing {

class RecordingServices : public Services {
 public:
  struct Scroll {
    bool up;
    uint8_t lines, attribute, top, left, bottom, right;
  };
  struct PortWrite {
    uint16_t port;
    uint16_t value;
    bool word;
  };

  // Set up by the test.
  std::map<std::string, std::string> env;
  std::string stdin_bytes;
  bool stdin_fails = false;                   // a read error after stdin_bytes
  std::map<uint16_t, uint8_t> bios_data;      // segment 0040h bytes
  std::map<uint8_t, uint8_t> crtc_registers;  // read through the CRT controller ports
  uint16_t palmtop_id = 0;
  std::deque<uint8_t> shift_flags;       // one per read; 0 when empty
  std::deque<uint8_t> keys;              // key bytes; empty: exit 124
  std::deque<bool> key_waiting_answers;  // one per check; false when empty
  std::vector<std::string> extra_font_dirs;
  std::deque<std::u16string> typed_lines;  // for the line input

  // Recorded.
  std::string console;  // every standard-output byte
  std::string printer;
  std::vector<PortWrite> port_writes;
  std::map<uint32_t, uint8_t> memory;  // segment*16 + offset
  std::vector<std::pair<uint32_t, uint8_t>> memory_writes;
  std::vector<std::pair<uint8_t, uint8_t>> cursor_moves;  // row, column
  std::vector<Scroll> scrolls;
  int clears = 0;
  int flushes = 0;
  std::optional<std::pair<uint8_t, uint8_t>> typematic;
  // Console bytes, with a marker for each call that is not a console byte,
  // for tests of the order of output: "{C r,c}" cursor, "{CLEAR}",
  // "{SCROLL}", "{M}" memory write.
  std::string trace;

  void console_write(uint8_t byte) override {
    console.push_back(static_cast<char>(byte));
    trace.push_back(static_cast<char>(byte));
  }
  void console_clear() override {
    ++clears;
    trace += "{CLEAR}";
  }
  std::optional<std::string> environment(const std::string& name) override {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  }
  int standard_input() override {
    if (stdin_pos_ >= stdin_bytes.size()) return stdin_fails ? kReadError : -1;
    return static_cast<uint8_t>(stdin_bytes[stdin_pos_++]);
  }
  void port_out8(uint16_t port, uint8_t value) override {
    port_writes.push_back({port, value, false});
    if (port == hw::kCrtIndex) crtc_index_ = value;
  }
  void port_out16(uint16_t port, uint16_t value) override {
    port_writes.push_back({port, value, true});
  }
  uint8_t port_in8(uint16_t port) override {
    if (port == hw::kCrtData) {
      auto it = crtc_registers.find(crtc_index_);
      return it == crtc_registers.end() ? 0 : it->second;
    }
    return 0;
  }
  void memory_write8(uint16_t segment, uint16_t offset, uint8_t value) override {
    uint32_t address = segment * 16u + offset;
    memory[address] = value;
    memory_writes.emplace_back(address, value);
    trace += "{M}";
  }
  uint8_t memory_read8(uint16_t segment, uint16_t offset) override {
    auto it = memory.find(segment * 16u + offset);
    return it == memory.end() ? 0 : it->second;
  }
  uint8_t bios_data8(uint16_t offset) override {
    auto it = bios_data.find(offset);
    return it == bios_data.end() ? 0 : it->second;
  }
  uint16_t bios_data16(uint16_t offset) override {
    return static_cast<uint16_t>(bios_data8(offset) | bios_data8(static_cast<uint16_t>(offset + 1))
                                                          << 8);
  }
  void bios_set_cursor(uint8_t row, uint8_t column) override {
    cursor_moves.emplace_back(row, column);
    trace += "{C " + std::to_string(row) + "," + std::to_string(column) + "}";
  }
  void bios_scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                      uint8_t right) override {
    scrolls.push_back({true, lines, attribute, top, left, bottom, right});
    trace += "{SCROLL}";
  }
  void bios_scroll_down(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                        uint8_t right) override {
    scrolls.push_back({false, lines, attribute, top, left, bottom, right});
    trace += "{SCROLL}";
  }
  uint8_t bios_shift_flags() override {
    if (shift_flags.empty()) return 0;
    uint8_t f = shift_flags.front();
    shift_flags.pop_front();
    return f;
  }
  void bios_set_typematic(uint8_t delay, uint8_t rate) override { typematic = {delay, rate}; }
  uint16_t bios_palmtop_id() override { return palmtop_id; }
  uint8_t dos_flush_read_key() override {
    ++flushes;
    return dos_read_key();
  }
  uint8_t dos_read_key() override {
    if (keys.empty()) throw ProgramEnd{124};
    uint8_t k = keys.front();
    keys.pop_front();
    return k;
  }
  bool dos_key_waiting() override {
    if (key_waiting_answers.empty()) return false;
    bool w = key_waiting_answers.front();
    key_waiting_answers.pop_front();
    return w;
  }
  void dos_printer_out(uint8_t byte) override { printer.push_back(static_cast<char>(byte)); }
  // The whole line comes at once from `typed_lines`; none left cancels.
  LineInputResult dos_line_input(std::u16string& line, size_t /*max_units*/) override {
    if (typed_lines.empty()) return LINE_CANCELLED;
    line = typed_lines.front();
    typed_lines.pop_front();
    return LINE_ENTERED;
  }
  uint16_t dos_code_page_code(char32_t character, CodePage /*page*/) override {
    return character < 0x80 ? static_cast<uint16_t>(character) : 0;
  }
  std::vector<std::string> font_directories() override { return extra_font_dirs; }
  [[noreturn]] void exit_program(int code) override { throw ProgramEnd{code}; }

  // A screen as the BIOS data area and the CRT controller report it.
  void set_geometry(uint16_t columns, uint8_t rows, uint16_t cell_height, uint8_t offset_register) {
    bios_data[hw::kBiosColumns] = static_cast<uint8_t>(columns & 0xFF);
    bios_data[hw::kBiosColumns + 1] = static_cast<uint8_t>(columns >> 8);
    bios_data[hw::kBiosLastRow] = static_cast<uint8_t>(rows - 1);
    bios_data[hw::kBiosCellHeight] = static_cast<uint8_t>(cell_height & 0xFF);
    bios_data[hw::kBiosCellHeight + 1] = static_cast<uint8_t>(cell_height >> 8);
    crtc_registers[hw::CRTC_OFFSET] = offset_register;
  }

 private:
  size_t stdin_pos_ = 0;
  uint8_t crtc_index_ = 0;
};

}  // namespace vokri::testing
