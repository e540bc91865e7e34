#include <array>
#include <utility>

#include "machine/hardware.h"
#include "machine/host/browser/browser.h"
#include "machine/host/common/charset.h"

namespace vokri {

namespace {

using namespace hw;  // the scan codes

constexpr uint8_t kEsc = 0x1B;

// KeyboardEvent.key names of the keys that send a control character or an
// extended key.
constexpr std::array<std::pair<std::string_view, PcKey>, 27> kNamedKeys = {{
    {"Escape", {kEsc, 0}},
    {"Enter", {0x0D, 0}},
    {"Backspace", {0x08, 0}},
    {"Tab", {0x09, 0}},
    {"F1", {0, SCAN_F1}},
    {"F2", {0, SCAN_F2}},
    {"F3", {0, 0x3D}},
    {"F4", {0, 0x3E}},
    {"F5", {0, 0x3F}},
    {"F6", {0, SCAN_F6}},
    {"F7", {0, 0x41}},
    {"F8", {0, 0x42}},
    {"F9", {0, SCAN_F9}},
    {"F10", {0, SCAN_F10}},
    {"F11", {0, SCAN_F11}},
    {"F12", {0, SCAN_F12}},
    {"ArrowUp", {0, SCAN_UP}},
    {"ArrowDown", {0, SCAN_DOWN}},
    {"ArrowLeft", {0, SCAN_LEFT}},
    {"ArrowRight", {0, SCAN_RIGHT}},
    {"PageUp", {0, SCAN_PAGE_UP}},
    {"PageDown", {0, SCAN_PAGE_DOWN}},
    {"Home", {0, SCAN_HOME}},
    {"End", {0, SCAN_END}},
    {"Insert", {0, SCAN_INSERT}},
    {"Delete", {0, SCAN_DELETE}},
    {"Clear", {0, SCAN_CENTRE}},
}};

}  // namespace

// One character is a typed key: ASCII as itself ('q' quits, as in every
// pager, and is still a q at a line prompt), anything else as an extended
// key no command names, with the character beside it.
std::optional<PcKey> pc_key_of_dom(std::string_view key) {
  for (const auto& [name, pc_key] : kNamedKeys)
    if (name == key) return pc_key;
  std::optional<char32_t> c = code_point_of_utf8(key);
  if (!c || *c < 0x20 || *c == 0x7F) return std::nullopt;
  if (*c == U'q') return PcKey{kEsc, 0, U'q'};
  if (*c < 0x80) return PcKey{static_cast<uint8_t>(*c), 0};
  return PcKey{0, 0, *c};
}

}  // namespace vokri
