// The run's records on recording services with a hand-set 80x25 screen, for
// unit tests of what the system asks of the machine (calls, bytes, port
// words). Tests of what the screen shows use PcSystem (pc_system.h).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/system.h"
#include "tests/support/line_table.h"
#include "tests/support/program_end.h"
#include "tests/support/recording_services.h"

namespace vokri::testing {

// Printer bytes join the trace as "{P}", so their order against painting
// shows; `before_key` runs before every flushing key read, with the number
// of such reads made so far.
class TracingServices : public RecordingServices {
 public:
  std::function<void(int)> before_key;
  // As new: nothing set up, nothing recorded.
  void restart() {
    static_cast<RecordingServices&>(*this) = RecordingServices();
    before_key = nullptr;
  }
  void dos_printer_out(uint8_t byte) override {
    RecordingServices::dos_printer_out(byte);
    trace += "{P}";
  }
  uint8_t dos_flush_read_key() override {
    if (before_key) before_key(flushes);
    return RecordingServices::dos_flush_read_key();
  }
};

class SystemTest : public ::testing::Test {
 protected:
  SystemTest() {
    ScreenGeometry& g = geometry();
    g.columns = 80;
    g.last_row = 24;
    g.cell_height = 16;
    g.bytes_per_line = 80;
    g.ring_size = 33280;
  }

  ScreenGeometry& geometry() { return system->display.screen_geometry; }

  void set_text(const std::vector<std::string>& lines) { load_lines(*system, lines); }
  void set_numbered_text(int count) { set_text(numbered_text(count)); }

  TracingServices services;
  std::unique_ptr<System> system = std::make_unique<System>(services);
};

}  // namespace vokri::testing
