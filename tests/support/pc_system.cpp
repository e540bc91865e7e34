/*
 * Runs a System on an emulated PC and reads the screen back through a Monitor that shares the
 * System's font records, updating it from the PC before each read.
 */
#include "tests/support/pc_system.h"

#include "display/display.h"
#include "tests/support/font_writer.h"

namespace vokri::testing {

PcSystem::PcSystem(PcConfig config)
    : pc(config, host),
      system(std::make_unique<System>(pc)),
      monitor_(std::make_unique<Monitor>(system->font)) {
  probe_screen(*system);
  reset_display(*system);
  host.console.clear();
}

PcSystem::~PcSystem() = default;

void PcSystem::use_numbered_font() {
  for (int s = 0; s < kGlyphSlots; ++s)
    system->font.glyph_store[static_cast<size_t>(s)] = numbered_glyph(s);
  system->font.glyph_rows = 16;
  system->font.loaded = true;
}

std::string PcSystem::whole_row(int row) const {
  monitor_->update(pc);
  return row_text(monitor_->console(), row);
}

std::string PcSystem::text(int row) const {
  std::string decoded = whole_row(row);
  while (!decoded.empty() && decoded.back() == ' ') decoded.pop_back();
  return decoded;
}

std::vector<RecognisedGlyph> PcSystem::glyphs() const {
  monitor_->update(pc);
  return monitor_->glyphs();
}

// substr counts bytes of UTF-8, so the twenty cells before the field must be ASCII; stoi skips
// leading blanks and throws when no digit follows.
int PcSystem::shown_top_line() const { return std::stoi(whole_row(0).substr(20, 4)); }

}  // namespace vokri::testing
