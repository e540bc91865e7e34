// The keyboard as DOS reads it: an extended key comes as 00h, then its scan
// code on the next read.
#pragma once

#include <cstdint>
#include <deque>

#include "machine/pc/pc.h"

namespace vokri {

class Keyboard {
 public:
  explicit Keyboard(PcHost& host) : host_(host) {}

  uint8_t flush_and_read();
  uint8_t read();
  // The next key whole, for the line input; a scan code still to be read
  // comes as its extended key.
  PcKey read_key();
  bool key_waiting();

 private:
  uint8_t next_from_host();

  PcHost& host_;
  std::deque<uint8_t> queued_;  // scan codes still to be read
};

}  // namespace vokri
