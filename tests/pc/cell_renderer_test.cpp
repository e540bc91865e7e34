// What the renderer leaves undrawn (cells that still show their drawing)
// and fills at once (runs of blank cells) leaves video memory as drawing
// every waiting cell one by one does.
#include "machine/pc/cell_renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "machine/pc/console_decoder.h"
#include "machine/pc/text_console.h"

namespace vokri {
namespace {

// One console drawn by two renderers, each into its own video memory.
struct Twins final : CellObserver {
  Twins(const ScanLayout& scan, int columns, int rows, int height)
      : layout(scan),
        cell_height(height),
        console(columns, rows, *this),
        runs_ram(scan),
        each_ram(scan),
        runs(console, runs_ram, height, true),
        each(console, each_ram, height, true) {}
  void cell_changed(int row, int column) override {
    runs.render(row, column);
    each.render(row, column);
  }
  void all_cells_changed() override {
    runs.render_all();
    each.render_all();
  }
  void span_moved(int from, int to, int left, int right) override {
    runs.move_span(from, to, left, right);
    each.move_span(from, to, left, right);
  }
  void cursor_moved() override {}
  void write(const std::string& bytes) {
    for (char c : bytes) console.apply(decoder.feed(static_cast<uint8_t>(c)));
  }
  // CPU writes of `word` over scan lines `lines` of a cell.
  void cpu_writes(size_t cell, uint64_t lines, uint32_t word) {
    const auto columns = static_cast<size_t>(console.columns());
    for (int line = 0; line < cell_height; ++line) {
      if (!((lines >> line) & 1)) continue;
      const uint16_t offset =
          scan_offset(layout, static_cast<uint32_t>(cell / columns * cell_height + line),
                      static_cast<uint32_t>(cell % columns));
      runs_ram.set_word(offset, word);
      each_ram.set_word(offset, word);
    }
    runs.replaced(cell, lines);
    each.replaced(cell, lines);
  }
  bool same_memory() const {
    for (uint32_t offset = 0; offset < 0x10000; ++offset)
      if (runs_ram.word(static_cast<uint16_t>(offset)) !=
          each_ram.word(static_cast<uint16_t>(offset)))
        return false;
    return true;
  }

  ScanLayout layout;
  int cell_height;
  ConsoleDecoder decoder;
  TextConsole console;
  VideoRam runs_ram, each_ram;
  CellRenderer runs, each;
};

struct Layout {
  const char* name;
  ScanLayout scan;
  int columns, rows, cell_height;
};

const Layout kLayouts[] = {
    {"vga", {0, 80, false}, 80, 25, 16},
    {"wide_pitch", {0, 100, false}, 80, 25, 16},
    {"tall_cells", {4000, 30, false}, 24, 6, 19},
    {"short_cells", {0, 24, false}, 24, 9, 8},
    {"wraps_in_a_row", {0xFB28, 80, false}, 80, 25, 16},  // in its first row's last line
    {"palmtop", {0, 80, true}, 80, 25, 8},
    {"palmtop_wraps", {0x1F00, 40, true}, 40, 16, 8},
};

class CellRendererFlush : public ::testing::TestWithParam<Layout> {};

// Blanks in two attributes, glyphs, double-byte pairs and lone halves,
// scrolls, and scan lines that CPU writes have taken over, drawn or not.
TEST_P(CellRendererFlush, AsEveryCellDrawn) {
  const Layout& l = GetParam();
  Twins twins(l.scan, l.columns, l.rows, l.cell_height);
  std::mt19937 random(17);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::string pieces[] = {"      ",   "  ",      " ",        "a b",  "\x8a\xbf", "\x88",
                                "\x1b[47m", "\x1b[0m", "\x1b[30m", "\xff", "  x  "};
  const size_t cells = static_cast<size_t>(l.columns * l.rows);
  for (int step = 0; step < 3000; ++step) {
    const int kind = pick(11);
    if (kind == 0) {
      twins.console.clear();
    } else if (kind == 1) {
      twins.console.scroll(pick(2) == 0, pick(3), pick(2) ? 0x07 : 0x70, pick(l.rows), pick(4),
                           pick(l.rows), l.columns - 1 - pick(4));
    } else if (kind < 7) {
      twins.console.place_cursor(pick(l.rows), pick(l.columns));
      for (int n = pick(4); n >= 0; --n) twins.write(pieces[pick(std::size(pieces))]);
    } else if (kind < 9) {
      const size_t cell = static_cast<size_t>(pick(static_cast<int>(cells)));
      const uint64_t lines = pick(2) ? ~uint64_t{0} : uint64_t{random()} << pick(8);
      twins.cpu_writes(cell, lines, pick(2) ? 0 : static_cast<uint32_t>(random()));
    } else {
      twins.runs.flush();
      twins.each.flush_each();
      ASSERT_TRUE(twins.same_memory()) << "step " << step;
    }
  }
  twins.runs.flush();
  twins.each.flush_each();
  EXPECT_TRUE(twins.same_memory());
}

INSTANTIATE_TEST_SUITE_P(Layouts, CellRendererFlush, ::testing::ValuesIn(kLayouts),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vokri
