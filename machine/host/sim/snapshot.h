// One snapshot of the emulated PC as the simulator reports it, and its JSON
// line (a fixed format, written by hand: no library needed for it). The
// rows of text are written from the monitor's screens, kept beside them for
// a test to compare whole.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "machine/host/monitor/monitor.h"
#include "machine/pc/pc.h"

namespace vokri {

struct Snapshot {
  int snap = 0;  // from 1
  int columns = 0;
  int rows = 0;
  std::pair<int, int> cursor;  // column, row
  std::vector<std::string> text;
  std::vector<std::string> attr;  // two hex digits a cell
  std::vector<RecognisedGlyph> glyphs;
  std::vector<std::string> view;
  Screen console;  // what text and attr are written from
  Screen shown;    // the console with the glyphs over it: view's cells
  uint16_t vram_start = 0;
  std::array<uint8_t, 5> graphics{};  // registers 00h, 01h, 03h, 05h, 08h
  std::optional<std::pair<uint8_t, uint8_t>> typematic;
  std::optional<int> exit;  // set in the snapshot after the end
};

inline constexpr std::array<uint8_t, 5> kSnapshotGraphicsRegisters{0x00, 0x01, 0x03, 0x05, 0x08};

Snapshot take_snapshot(const Pc& pc, Monitor& monitor, int number, std::optional<int> exit);

// A JSON string literal for UTF-8 text.
std::string json_string(std::string_view text);
// One line, without its line feed.
std::string snapshot_json(const Snapshot& snapshot);

}  // namespace vokri
