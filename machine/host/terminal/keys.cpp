#include "machine/host/terminal/keys.h"

#include <curses.h>

#include <array>
#include <utility>

namespace vokri {

namespace {

constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kEnter = 0x0D;

// curses key code -> PC scan code of the extended key.
constexpr std::array<std::pair<int, uint8_t>, 24> kScanCodes = {{
    {KEY_UP, 0x48},    {KEY_SR, 0x48},        {KEY_DOWN, 0x50},  {KEY_SF, 0x50},
    {KEY_LEFT, 0x4B},  {KEY_SLEFT, 0x4B},     {KEY_RIGHT, 0x4D}, {KEY_SRIGHT, 0x4D},
    {KEY_PPAGE, 0x49}, {KEY_SPREVIOUS, 0x49}, {KEY_NPAGE, 0x51}, {KEY_SNEXT, 0x51},
    {KEY_HOME, 0x47},  {KEY_SHOME, 0x47},     {KEY_END, 0x4F},   {KEY_SEND, 0x4F},
    {KEY_IC, 0x52},    {KEY_SIC, 0x52},       {KEY_DC, 0x53},    {KEY_SDC, 0x53},
    {KEY_BTAB, 0x0F},  {KEY_A1, 0x47},        {KEY_C1, 0x4F},    {KEY_B2, 0x4C},
}};

std::optional<PcKey> function_key(int key) {
  if (key >= KEY_F(1) && key <= KEY_F(10)) {
    return PcKey{0, static_cast<uint8_t>(0x3B + key - KEY_F(1))};
  }
  if (key == KEY_F(11)) return PcKey{0, 0x85};
  if (key == KEY_F(12)) return PcKey{0, 0x86};
  if (key == KEY_ENTER) return PcKey{kEnter, 0};
  if (key == KEY_BACKSPACE) return PcKey{kBackspace, 0};
  for (auto [code, scan] : kScanCodes) {
    if (code == key) return PcKey{0, scan};
  }
  return std::nullopt;
}

}  // namespace

std::optional<PcKey> pc_key_from_terminal(int key, bool is_function_key) {
  if (is_function_key) return function_key(key);
  if (key < 0) return std::nullopt;
  // Most terminals send DEL for the Backspace key.
  if (key == 0x7F) return PcKey{kBackspace, 0};
  if (key < 0x80) return PcKey{static_cast<uint8_t>(key), 0};
  // A character beyond ASCII has no single PC key code; it still counts as
  // a key press, as an extended key that no command names.
  return PcKey{0, 0};
}

}  // namespace vokri
