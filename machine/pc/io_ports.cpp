// The I/O ports of the emulated PC.
#include "machine/hardware.h"
#include "machine/pc/devices.h"
#include "machine/pc/geometry.h"

namespace vokri {

void Pc::Devices::port_out(uint16_t port, uint8_t value) {
  switch (port) {
    case hw::kSequencerIndex:  // sequencer index: the map mask keeps all four planes enabled
    case hw::kSequencerData:   // sequencer data: ignored
      break;
    case hw::kGraphicsIndex:  // graphics controller index
      graphics.index = value & 0x0F;
      break;
    case hw::kGraphicsData:  // graphics controller data, for the register at the index
      set_graphics(graphics.index, value);
      break;
    case hw::kCrtIndex:  // CRT controller index
      crtc_index = value;
      break;
    case hw::kCrtData:  // CRT controller data: the configured geometry stays
      break;
    default:
      break;
  }
}

void Pc::Devices::port_out_word(uint16_t port, uint16_t value) {
  if (port == hw::kGraphicsIndex) {  // index and data of a graphics controller register at once
    graphics.index = value & 0x0F;
    set_graphics(graphics.index, static_cast<uint8_t>(value >> 8));
    return;
  }
  port_out(port, static_cast<uint8_t>(value & 0xFF));
  port_out(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

void Pc::Devices::set_graphics(uint8_t index, uint8_t value) {
  // The painter sets the mode and Set/Reset before every glyph, mostly to
  // what they already are. The bit mask has writes of its own (the glyph
  // painter's), so it is not remembered here.
  const bool remembered = index < last_written.size() && index != hw::GC_BIT_MASK;
  if (remembered && last_written[index] == value) return;
  set_graphics_register(graphics, index, value);
  if (remembered) last_written[index] = static_cast<int16_t>(value);
  set_reset_colour = set_reset_word(graphics);
  note_writes_mode();
}

uint8_t Pc::Devices::port_in(uint16_t port) const {
  switch (port) {
    case hw::kGraphicsIndex:  // graphics controller index
      return graphics.index;
    case hw::kGraphicsData:  // graphics controller data
      return vokri::graphics_register(graphics, graphics.index);
    case hw::kCrtIndex:  // CRT controller index
      return crtc_index;
    case hw::kCrtData:  // CRT controller data: Offset and display start, others 0
      return crtc_register(config, crtc_index);
    default:  // nothing answers: the bus floats high
      return 0xFF;
  }
}

}  // namespace vokri
