#include "tests/support/pc_system.h"

#include "display/display.h"
#include "tests/support/font_writer.h"

namespace vokri::testing {

PcSystem::PcSystem(PcConfig config)
    : pc(config, host),
      system(std::make_unique<System>(pc)),
      recogniser_(std::make_unique<GlyphRecogniser>(system->font)) {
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

std::string PcSystem::text(int row) const {
  std::string decoded = decode_text_row(pc, row);
  while (!decoded.empty() && decoded.back() == ' ') decoded.pop_back();
  return decoded;
}

std::vector<RecognisedGlyph> PcSystem::glyphs() const { return recogniser_->recognise(pc); }

int PcSystem::shown_top_line() const { return std::stoi(decode_text_row(pc, 0).substr(20, 4)); }

}  // namespace vokri::testing
