// A PcHost that serves scripted keys and records what the PC hands out.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "machine/pc/pc.h"

namespace vokri::testing {

struct FakeHost : PcHost {
  std::deque<PcKey> keys;
  std::deque<bool> waiting;  // answers to key_waiting; false when empty
  uint8_t shift = 0;
  int flushes = 0, waits = 0, shift_reads = 0, screen_changes = 0;
  std::string console, printer;
  // Runs before every key read, with the number of reads made before it.
  std::function<void(int)> before_key;

  PcKey wait_key() override {
    if (before_key) before_key(waits);
    ++waits;
    if (keys.empty()) throw ProgramEnd{124};
    PcKey k = keys.front();
    keys.pop_front();
    return k;
  }
  bool key_waiting() override {
    if (waiting.empty()) return false;
    bool w = waiting.front();
    waiting.pop_front();
    return w;
  }
  void flush_keys() override { ++flushes; }
  uint8_t shift_flags() override {
    ++shift_reads;
    return shift;
  }
  void screen_changed() override { ++screen_changes; }
  void console_output(uint8_t b) override { console.push_back(static_cast<char>(b)); }
  void printer_output(uint8_t b) override { printer.push_back(static_cast<char>(b)); }
};

inline void write(Pc& pc, const std::string& bytes) {
  for (char c : bytes) pc.console_write(static_cast<uint8_t>(c));
}

// A row's cell bytes, and its parts as S, L and T.
inline std::string row_bytes(const Pc& pc, int row) {
  std::string s;
  for (int c = 0; c < pc.columns(); ++c) s.push_back(static_cast<char>(pc.cell(row, c).byte));
  return s;
}
inline std::string row_parts(const Pc& pc, int row) {
  std::string s;
  for (int c = 0; c < pc.columns(); ++c) s.push_back("SLT"[pc.cell(row, c).part]);
  return s;
}

}  // namespace vokri::testing
