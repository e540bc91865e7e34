// The console driver's decoder, and the emulated PC's text console behind
// it: bytes as the system writes them, mixed with the BIOS calls that move
// the cursor, scroll and clear.
//
// Input: two bytes of geometry (columns 1-100, rows 1-40; the high bit of
// the second picks the palmtop), then console bytes. 0xFF starts a call
// (the next byte picks it, the bytes after it are its arguments); after
// kMaxCalls of them it is a console byte like any other, as each call
// redraws much of the screen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "machine/host/common/charset.h"
#include "machine/host/monitor/screen.h"
#include "machine/pc/console_decoder.h"
#include "machine/pc/pc.h"

namespace {

using vokri::ConsoleEvent;

constexpr int kMaxCalls = 8;

class QuietHost final : public vokri::PcHost {
 public:
  vokri::PcKey wait_key() override { return {0x1B, 0}; }
  bool key_waiting() override { return false; }
};

void check_decoder(const uint8_t* data, size_t size) {
  vokri::ConsoleDecoder decoder;
  bool after_lead = false;
  for (size_t i = 0; i < size; ++i) {
    ConsoleEvent e = decoder.feed(data[i]);
    if (e.kind == ConsoleEvent::TRAIL && !after_lead) vokri::fuzz::fail("trail without lead");
    if (e.param_count < 0 || e.param_count > ConsoleEvent::kMaxParams) {
      vokri::fuzz::fail("parameter count");
    }
    for (uint16_t p : e.params) {
      if (p > 9999) vokri::fuzz::fail("parameter over 9999");
    }
    after_lead = e.kind == ConsoleEvent::LEAD;
    if (e.kind != ConsoleEvent::NONE && e.kind != ConsoleEvent::LEAD && (i & 7) == 0) {
      decoder.forget_lead();
    }
  }
}

// Returns the bytes the call used.
size_t bios_call(vokri::Pc& pc, const uint8_t* args, size_t left) {
  if (left < 7) return left;
  switch (args[0] % 4) {
    case 0:
      pc.bios_set_cursor(args[1], args[2]);
      return 3;
    case 1:
      pc.bios_scroll_up(args[1], args[2], args[3], args[4], args[5], args[6]);
      return 7;
    case 2:
      pc.bios_scroll_down(args[1], args[2], args[3], args[4], args[5], args[6]);
      return 7;
    default:
      pc.console_clear();
      return 1;
  }
}

void check_console(const uint8_t* data, size_t size) {
  vokri::PcConfig config;
  config.columns = 1 + data[0] % 100;
  config.rows = 1 + (data[1] & 0x7F) % 40;
  config.palmtop = (data[1] & 0x80) != 0;
  if (config.palmtop) config.cell_height = 8;
  QuietHost host;
  vokri::Pc pc(config, host);
  int calls = 0;
  for (size_t i = 2; i < size; ++i) {
    if (data[i] == 0xFF && calls++ < kMaxCalls) {
      i += bios_call(pc, data + i + 1, size - i - 1);
    } else {
      pc.console_write(data[i]);
    }
    auto [column, row] = pc.cursor();
    if (column < 0 || column >= pc.columns() || row < 0 || row >= pc.rows()) {
      vokri::fuzz::fail("cursor off the screen");
    }
  }
  vokri::SjisDecoder sjis;
  if (vokri::rows_text(vokri::console_screen(pc, sjis)).size() != static_cast<size_t>(pc.rows())) {
    vokri::fuzz::fail("decoded rows");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  check_decoder(data, size);
  if (size >= 2) check_console(data, size);
  return 0;
}
