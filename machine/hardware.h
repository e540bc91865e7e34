// The PC as both sides see it: the BIOS data, the VGA registers and ports,
// the video memory segments and the keys that the system relies on and the
// emulated PC provides. One name for each number, for the system, the
// emulated PC and the test doubles alike.
#pragma once

#include <cstdint>

namespace vokri::hw {

// BIOS data area, segment 0040h.
constexpr uint16_t kBiosColumns = 0x4A;     // word: character columns
constexpr uint16_t kBiosLastRow = 0x84;     // byte: rows - 1 (EGA/VGA BIOS)
constexpr uint16_t kBiosCellHeight = 0x85;  // word: scan lines a character cell

// I/O ports. A 16-bit write to an index port is index (low) and data (high).
constexpr uint16_t kSequencerIndex = 0x3C4;
constexpr uint16_t kSequencerData = 0x3C5;
constexpr uint16_t kGraphicsIndex = 0x3CE;
constexpr uint16_t kGraphicsData = 0x3CF;
constexpr uint16_t kCrtIndex = 0x3D4;
constexpr uint16_t kCrtData = 0x3D5;

// Graphics controller registers, behind kGraphicsIndex.
enum : uint8_t {
  GC_SET_RESET = 0x00,         // colour for the planes set/reset is enabled on
  GC_ENABLE_SET_RESET = 0x01,  // planes that take set/reset in write mode 0
  GC_COLOR_COMPARE = 0x02,
  GC_DATA_ROTATE = 0x03,  // bits 0-2 rotate count, 3-4 function
  GC_READ_MAP_SELECT = 0x04,
  GC_MODE = 0x05,  // bits 0-1 write mode, bit 3 read mode
  GC_MISCELLANEOUS = 0x06,
  GC_COLOR_DONT_CARE = 0x07,
  GC_BIT_MASK = 0x08,  // bits taken from the CPU side, others from the latches
};

// A word for kGraphicsIndex: register `index` set to `value`.
constexpr uint16_t graphics_word(uint8_t index, uint8_t value) {
  return static_cast<uint16_t>(value << 8 | index);
}

// CRT controller registers, behind kCrtIndex.
enum : uint8_t {
  CRTC_START_HIGH = 0x0C,  // display start, high byte
  CRTC_START_LOW = 0x0D,   // display start, low byte
  CRTC_OFFSET = 0x13,      // words a scan line: half the bytes per line
};

// Video memory.
constexpr uint16_t kVgaSegment = 0xA000;       // four planes
constexpr uint16_t kPalmtopEvenBank = 0xB800;  // palmtop: even scan lines
constexpr uint16_t kPalmtopOddBank = 0xBA00;   // palmtop: odd scan lines

// INT 15h AX=4DD4h leaves BX = 'H' 'P' on the palmtop.
constexpr uint16_t kPalmtopId = 0x4850;

// INT 16h 02h: bit 0 right Shift, bit 1 left Shift.
constexpr uint8_t kRightShift = 0x01;
constexpr uint8_t kLeftShift = 0x02;
constexpr uint8_t kEitherShift = kRightShift | kLeftShift;

// Scan codes of the keys (after a 00h character) that hosts send; the pager
// takes the F-keys to F10, the arrows, Home, End and the page keys.
enum : uint8_t {
  SCAN_BACK_TAB = 0x0F,
  SCAN_F1 = 0x3B,
  SCAN_F2 = 0x3C,
  SCAN_F6 = 0x40,
  SCAN_F9 = 0x43,
  SCAN_F10 = 0x44,
  SCAN_HOME = 0x47,
  SCAN_UP = 0x48,
  SCAN_PAGE_UP = 0x49,
  SCAN_LEFT = 0x4B,
  SCAN_CENTRE = 0x4C,  // keypad 5
  SCAN_RIGHT = 0x4D,
  SCAN_END = 0x4F,
  SCAN_DOWN = 0x50,
  SCAN_PAGE_DOWN = 0x51,
  SCAN_INSERT = 0x52,
  SCAN_DELETE = 0x53,
  SCAN_F11 = 0x85,
  SCAN_F12 = 0x86,
  // No key of a PC keyboard: a host sends it when it has given the PC a
  // screen of another size.
  SCAN_NEW_SCREEN = 0xFF,
};

}  // namespace vokri::hw
