/*
 * Copies the state of the emulated PC into a Snapshot and writes a Snapshot as one line of JSON.
 * take_snapshot has the monitor read the PC once and takes both screens and the glyphs from that
 * reading, so they belong together. snapshot_json needs only the Snapshot and appends its fields
 * in a fixed order.
 */
#include "machine/host/sim/snapshot.h"

#include <cstdio>
#include <utility>

namespace vokri {

namespace {

// The high four bits come first: 0x1F gives "1F", and the cell in column n starts at character 2n.
std::string attribute_row(const Screen& screen, int row) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (int column = 0; column < screen.columns; ++column) {
    uint8_t a = screen.at(row, column).attribute;
    out += kHex[a >> 4];
    out += kHex[a & 0x0F];
  }
  return out;
}

std::string json_strings(const std::vector<std::string>& rows) {
  std::string out = "[";
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i) out += ',';
    out += json_string(rows[i]);
  }
  return out + "]";
}

// Each glyph is a bare array, so readers depend on the order row, column, slot, character.
std::string json_glyphs(const std::vector<RecognisedGlyph>& glyphs) {
  std::string out = "[";
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const auto& g = glyphs[i];
    if (i) out += ',';
    out += "[" + std::to_string(g.row) + "," + std::to_string(g.column) + "," +
           std::to_string(g.slot) + "," + json_string(g.character) + "]";
  }
  return out + "]";
}

std::string json_graphics(const std::array<uint8_t, 5>& values) {
  std::string out = "{";
  for (size_t i = 0; i < values.size(); ++i) {
    char key[8];
    // The key is hexadecimal, the value decimal: register 5 holding 0x10 gives "05":16. The key's
    // five characters and the closing null fit in `key`.
    std::snprintf(key, sizeof key, "\"%02X\":", kSnapshotGraphicsRegisters[i]);
    if (i) out += ',';
    out += key + std::to_string(values[i]);
  }
  return out + "}";
}

}  // namespace

Snapshot take_snapshot(const Pc& pc, Monitor& monitor, int number, std::optional<int> exit) {
  MonitorReading reading = monitor.read(pc);
  Snapshot s;
  s.snap = number;
  s.columns = pc.columns();
  s.rows = pc.rows();
  s.cursor = pc.cursor();
  // The rows of text and attributes are written before the screens are moved into the snapshot
  // below; afterwards `reading` no longer holds them dependably.
  s.text = rows_text(reading.console);
  for (int row = 0; row < pc.rows(); ++row) s.attr.push_back(attribute_row(reading.console, row));
  s.glyphs = std::move(reading.glyphs);
  s.view = rows_text(reading.view);
  s.console = std::move(reading.console);
  s.shown = std::move(reading.view);
  s.vram_start = pc.vram_start();
  for (size_t i = 0; i < s.graphics.size(); ++i)
    s.graphics[i] = pc.graphics_register(kSnapshotGraphicsRegisters[i]);
  s.typematic = pc.typematic();
  s.exit = exit;
  return s;
}

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
    // character; as unsigned it is copied unchanged.
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        // JSON requires the escape only below 0x20; 0x7F gets it too. No raw line feed is left to
        // split the line.
        if (byte < 0x20 || byte == 0x7F) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string snapshot_json(const Snapshot& s) {
  std::string out = "{\"snap\":" + std::to_string(s.snap);
  out += ",\"columns\":" + std::to_string(s.columns);
  out += ",\"rows\":" + std::to_string(s.rows);
  out += ",\"cursor\":[" + std::to_string(s.cursor.first) + "," + std::to_string(s.cursor.second) +
         "]";
  out += ",\"text\":" + json_strings(s.text);
  out += ",\"attr\":" + json_strings(s.attr);
  out += ",\"glyphs\":" + json_glyphs(s.glyphs);
  out += ",\"view\":" + json_strings(s.view);
  out += ",\"vram_start\":" + std::to_string(s.vram_start);
  out += ",\"graphics\":" + json_graphics(s.graphics);
  // A missing typematic or exit is written as null, so the keys are the same in every line.
  out += ",\"typematic\":";
  out += s.typematic ? "[" + std::to_string(s.typematic->first) + "," +
                           std::to_string(s.typematic->second) + "]"
                     : std::string("null");
  out += ",\"exit\":" + (s.exit ? std::to_string(*s.exit) : std::string("null"));
  return out + "}";
}

}  // namespace vokri
