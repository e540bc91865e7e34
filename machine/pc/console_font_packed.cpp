#include <zlib.h>

#include <atomic>
#include <cstddef>
#include <memory>

#include "machine/pc/console_font_data.h"

namespace vokri {

namespace {

using LeadGlyphs = std::array<FullWidthGlyph, kGlyphsPerLead>;

// A lead's glyphs once unpacked, kept to the end; of two threads unpacking
// the same lead, the second takes the first one's copy.
std::atomic<const LeadGlyphs*> unpacked_leads[sjis::kLeadCount];

// A stream that will not unpack (the generator checked each one) shows boxes
// rather than stopping the program.
void unpack_stream(int place, LeadGlyphs& glyphs) {
  const uint32_t start = console_full_width_starts[place];
  const uint32_t end = console_full_width_starts[place + 1];
  uLongf size = sizeof glyphs;
  int result = uncompress(reinterpret_cast<Bytef*>(glyphs.data()), &size,
                          console_full_width_packed + start, end - start);
  if (result != Z_OK || size != sizeof glyphs) glyphs.fill(console_full_width_box);
}

const LeadGlyphs& lead_glyphs(int place) {
  const LeadGlyphs* glyphs = unpacked_leads[place].load(std::memory_order_acquire);
  if (glyphs != nullptr) return *glyphs;
  auto fresh = std::make_unique<LeadGlyphs>();
  unpack_stream(place, *fresh);
  if (unpacked_leads[place].compare_exchange_strong(glyphs, fresh.get(),
                                                    std::memory_order_acq_rel)) {
    return *fresh.release();
  }
  return *glyphs;
}

}  // namespace

const FullWidthGlyph& console_pair_glyph(int index) {
  return lead_glyphs(index / kGlyphsPerLead)[static_cast<std::size_t>(index % kGlyphsPerLead)];
}

}  // namespace vokri
