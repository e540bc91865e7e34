#include "machine/hardware.h"
#include "machine/services.h"
#include "pager/pager.h"

namespace vokri {

namespace {

struct ScanCommand {
  uint8_t scan;
  int16_t command;
};

constexpr ScanCommand kScanCommands[] = {
    {hw::SCAN_F1, CMD_NEXT_MODE},
    {hw::SCAN_F2, CMD_NEXT_MARKER},
    {hw::SCAN_F10, CMD_QUIT},
    {hw::SCAN_UP, CMD_LINE_UP},
    {hw::SCAN_PAGE_UP, CMD_PAGE_UP},
    {hw::SCAN_LEFT, CMD_PAGE_UP},
    {hw::SCAN_RIGHT, CMD_PAGE_DOWN},
    {hw::SCAN_DOWN, CMD_LINE_DOWN},
    {hw::SCAN_PAGE_DOWN, CMD_PAGE_DOWN},
    {hw::SCAN_NEW_SCREEN, CMD_NEW_SCREEN},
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
int16_t read_command(const Pager& pager) {
  Services& services = pager.text.services;
  if ((services.bios_shift_flags() & hw::kEitherShift) != 0) return pager.records.last_command;
  // The flush drops keys typed while the pager was busy: no backlog of repeats.
  uint8_t character = services.dos_flush_read_key();
  int16_t command =
      character == 0x00 ? scan_code_command(services.dos_read_key()) : character_command(character);
  pager.records.last_command = command;
  return command;
}

}  // namespace vokri
