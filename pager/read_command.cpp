#include "control/system.h"

namespace vokri {

namespace {

constexpr uint8_t kEitherShift = 0x03;  // bit 0 right, bit 1 left

struct ScanCommand {
  uint8_t scan;
  int16_t command;
};

constexpr ScanCommand kScanCommands[] = {
    {0x3B, CMD_NEXT_MODE},    // F1
    {0x3C, CMD_NEXT_MARKER},  // F2
    {0x44, CMD_QUIT},         // F10
    {0x48, CMD_LINE_UP},      // Up
    {0x49, CMD_PAGE_UP},      // Page Up
    {0x4B, CMD_PAGE_UP},      // Left
    {0x4D, CMD_PAGE_DOWN},    // Right
    {0x50, CMD_LINE_DOWN},    // Down
    {0x51, CMD_PAGE_DOWN},    // Page Down
};

int16_t scan_code_command(uint8_t scan) {
  for (const ScanCommand& entry : kScanCommands) {
    if (entry.scan == scan) return entry.command;
  }
  return CMD_NONE;
}

int16_t character_command(uint8_t character) {
  switch (character) {
    case 0x1B:
      return CMD_QUIT;
    case 'T':
    case 't':
      return CMD_NEXT_MODE;
    default:
      return CMD_NONE;
  }
}

}  // namespace

// While Shift is held the last command repeats without touching the keyboard.
int16_t read_command(System& system) {
  Services& services = system.services;
  if ((services.bios_shift_flags() & kEitherShift) != 0) return system.pager.last_command;
  // The flush drops keys typed while the pager was busy: no backlog of repeats.
  uint8_t character = services.dos_flush_read_key();
  int16_t command =
      character == 0x00 ? scan_code_command(services.dos_read_key()) : character_command(character);
  system.pager.last_command = command;
  return command;
}

}  // namespace vokri
