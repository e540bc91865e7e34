#include <algorithm>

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
    {hw::SCAN_HOME, CMD_FIRST_PAGE},
    {hw::SCAN_END, CMD_LAST_PAGE},
    {hw::SCAN_F9, CMD_HELP},
};

constexpr uint8_t kCtrlB = 0x02;
constexpr uint8_t kCtrlF = 0x06;

struct CharacterCommand {
  uint8_t character;
  int16_t command;
};

constexpr CharacterCommand kCharacterCommands[] = {
    {0x1B, CMD_QUIT},
    {'T', CMD_NEXT_MODE},
    {'t', CMD_NEXT_MODE},
    {'g', CMD_FIRST_PAGE},
    {'G', CMD_LAST_PAGE},
    {'/', CMD_SEARCH_FORWARD},
    {'?', CMD_SEARCH_BACKWARD},
    {'n', CMD_SEARCH_NEXT},
    {'N', CMD_SEARCH_PREVIOUS},
    {'h', CMD_HELP},
    // As in other pagers: q quits in the terminal host, Q here.
    {'Q', CMD_QUIT},
    {' ', CMD_PAGE_DOWN},
    {kCtrlF, CMD_PAGE_DOWN},
    {'b', CMD_PAGE_UP},
    {kCtrlB, CMD_PAGE_UP},
};

// A number can't grow past what a line count needs.
constexpr int64_t kLargestNumber = 1'000'000'000'000;

int16_t scan_code_command(uint8_t scan) {
  for (const ScanCommand& entry : kScanCommands) {
    if (entry.scan == scan) return entry.command;
  }
  return CMD_NONE;
}

int16_t character_command(uint8_t character) {
  for (const CharacterCommand& entry : kCharacterCommands) {
    if (entry.character == character) return entry.command;
  }
  return CMD_NONE;
}

// The commands of before repeat while Shift is held; a search, a jump or
// the help happens once a key.
bool repeats(int16_t command) { return command >= CMD_NONE && command < CMD_NEW_SCREEN; }

void add_digit(PagerRecords& records, uint8_t digit) {
  int64_t number = records.typed_number < 0 ? 0 : records.typed_number;
  records.typed_number = std::min(kLargestNumber, number * 10 + (digit - '0'));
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
  // A new screen is no key press: Shift goes on repeating what it did.
  if (command == CMD_NEW_SCREEN) return command;
  pager.records.last_command = repeats(command) ? command : int16_t{CMD_NONE};
  // Digits gather a number for the next command; any other key ends it.
  if (character >= '0' && character <= '9') {
    add_digit(pager.records, character);
  } else if (command == CMD_NONE) {
    pager.records.typed_number = -1;
  }
  return command;
}

}  // namespace vokri
