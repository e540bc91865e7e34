// The configured screen as the BIOS data area and the CRT controller report
// it.
#pragma once

#include <cstdint>

#include "machine/pc/pc.h"

namespace vokri {

// Defaults filled in; throws std::invalid_argument for a geometry the
// machine cannot have.
PcConfig resolve_config(const PcConfig& config);

// Segment 0040h.
uint8_t bios_data_byte(const PcConfig& config, uint16_t offset);

// CRT controller register `index` as read through 0x3D5.
uint8_t crtc_register(const PcConfig& config, uint8_t index);

}  // namespace vokri
