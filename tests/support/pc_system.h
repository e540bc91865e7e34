// The system's records on an emulated PC, for unit tests that look at the
// screen as a user would: the cells' text and the glyphs that the monitor
// recognises, instead of the calls that put them there.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "control/system.h"
#include "machine/host/monitor/monitor.h"
#include "machine/pc/pc.h"
#include "tests/support/fake_host.h"

namespace vokri::testing {

class PcSystem {
 public:
  // The screen geometry is probed and the display reset, as the program
  // does before it draws; the host's console bytes start empty after that.
  explicit PcSystem(PcConfig config = {});
  ~PcSystem();

  // Every slot a glyph of its own (numbered_glyph), 16 rows.
  void use_numbered_font();

  // A row of the screen decoded to UTF-8, blanks at its end dropped.
  std::string text(int row) const;
  // The whole row, blanks kept.
  std::string whole_row(int row) const;
  // Every painted glyph that the monitor recognises as one of the font.
  std::vector<RecognisedGlyph> glyphs() const;
  // The number in the status line's top-line field (columns 20 to 23).
  int shown_top_line() const;

  FakeHost host;
  Pc pc;
  std::unique_ptr<System> system;

 private:
  std::unique_ptr<Monitor> monitor_;  // reading brings it up to date
};

}  // namespace vokri::testing
