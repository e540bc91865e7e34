// The PC's devices behind Pc: one plain record per device, wired together.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "machine/pc/cell_renderer.h"
#include "machine/pc/change_marks.h"
#include "machine/pc/console_decoder.h"
#include "machine/pc/pc.h"
#include "machine/pc/text_console.h"
#include "machine/pc/vga.h"
#include "machine/pc/video_ram.h"

namespace vokri {

struct Pc::Devices final : CellObserver {
  explicit Devices(const PcConfig& resolved);

  // CellObserver: keeps the pixels with the cells.
  void cell_changed(int row, int column) override;
  void all_cells_changed() override;
  void span_moved(int from, int to, int left, int right) override;
  void cursor_moved() override;

  void port_out(uint16_t port, uint8_t value);
  void port_out_word(uint16_t port, uint16_t value);  // the low byte first
  uint8_t port_in(uint16_t port) const;
  // INT 10h 06h (up) and 07h (down).
  void bios_scroll(bool up, uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                   uint8_t bottom, uint8_t right);

  // A graphics controller register other than the bit mask.
  void set_graphics(uint8_t index, uint8_t value);
  // Stores a CPU write at `offset` of the planes' window.
  void vga_memory_write(uint16_t offset, uint8_t value);
  // A CPU write to segment:offset; false when it falls outside video memory.
  bool memory_write(uint16_t segment, uint16_t offset, uint8_t value);
  // The glyph painter's write, with `fast_writes`: Set/Reset through the bit
  // mask.
  void set_reset_store(uint16_t offset);
  // Services::masked_row_stores with `fast_writes`, when the rows are the
  // scan lines of two neighbouring cells of a row; false, with nothing
  // done, when they are not.
  [[gnu::always_inline]] bool set_reset_rows(uint16_t offset, uint16_t pitch,
                                             std::span<const uint16_t> rows);
  // The same a row at a time for the rows of cells `cell` and cell + 1 of
  // row `row`, comparing what the rows held unless both cells are known to
  // change; wraps at the window's end.
  [[gnu::noinline]] void set_reset_rows_each(uint16_t offset, std::span<const uint16_t> rows,
                                             size_t cell, int row, bool left_changed,
                                             bool right_changed);
  void note_writes_mode();  // `fast_writes` after a register change
  // A host is about to read video memory or the marks: it has seen every
  // write so far.
  void host_looks() {
    writes_told = false;
    renderer.flush();
  }
  // A byte of video memory is about to be stored: marks its cell when that
  // changes it. `differs()` tells, before the store and only when needed.
  template <bool kPalmtop, typename Differs>
  void video_written(uint16_t offset, Differs differs);

  PcConfig config;
  VideoRam ram;
  VideoCellMap video_cells;
  ChangeMarks marks;
  GraphicsRegisters graphics;
  // The value last written to each graphics register, -1 none yet: writing
  // it again changes nothing.
  std::array<int16_t, kGraphicsRegisterCount> last_written = [] {
    std::array<int16_t, kGraphicsRegisterCount> none;
    none.fill(-1);
    return none;
  }();
  PlaneBytes latches{};
  std::optional<uint32_t> set_reset_colour;  // set_reset_word() of `graphics`
  bool fast_writes = false;                  // VGA, exact layout, with a set_reset_colour
  uint8_t crtc_index = 0;
  ConsoleDecoder decoder;
  TextConsole console;
  CellRenderer renderer;
  std::optional<std::pair<uint8_t, uint8_t>> typematic;
  bool touched = false;
  bool changed = false;  // since the host was last told
  // Of a video memory write since the host last looked or heard.
  bool writes_told = false;
};

}  // namespace vokri
