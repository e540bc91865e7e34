#include "control/system.h"

namespace vokri {

namespace {

constexpr uint8_t kEitherShift = 0x03;  // bit 0 right, bit 1 left

int16_t scan_code_command(uint8_t scan) {
  switch (scan) {
    case 0x3B: return CMD_NEXT_MODE;    // F1
    case 0x3C: return CMD_NEXT_MARKER;  // F2
    case 0x44: return CMD_QUIT;         // F10
    case 0x48: return CMD_LINE_UP;      // Up
    case 0x49: return CMD_PAGE_UP;      // Page Up
    case 0x4B: return CMD_PAGE_UP;      // Left
    case 0x4D: return CMD_PAGE_DOWN;    // Right
    case 0x50: return CMD_LINE_DOWN;    // Down
    case 0x51: return CMD_PAGE_DOWN;    // Page Down
    default: return CMD_NONE;
  }
}

int16_t character_command(uint8_t character) {
  switch (character) {
    case 0x1B: return CMD_QUIT;
    case 'T':
    case 't': return CMD_NEXT_MODE;
    default: return CMD_NONE;
  }
}

}  // namespace

// While Shift is held the last command repeats without touching the keyboard.
int16_t read_command(System& system) {
  Services& services = system.services;
  if ((services.bios_shift_flags() & kEitherShift) != 0) return system.pager.last_command;
  // The flush drops keys typed while the pager was busy: no backlog of repeats.
  uint8_t character = services.dos_flush_read_key();
  int16_t command = character == 0x00 ? scan_code_command(services.dos_read_key())
                                      : character_command(character);
  system.pager.last_command = command;
  return command;
}

}  // namespace vokri
