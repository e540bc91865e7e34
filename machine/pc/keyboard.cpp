/*
 * Turns the host's keys into bytes, with queued_ carrying an extended key's scan code from the
 * call that returned 0 to the next one.
 */
#include "machine/pc/keyboard.h"

namespace vokri {

uint8_t Keyboard::flush_and_read() {
  host_.flush_keys();
  queued_.clear();
  return next_from_host();
}

uint8_t Keyboard::read() {
  if (queued_.empty()) return next_from_host();
  const uint8_t byte = queued_.front();
  queued_.pop_front();
  return byte;
}

PcKey Keyboard::read_key() {
  if (queued_.empty()) return host_.wait_key();
  PcKey key{0, queued_.front()};
  queued_.pop_front();
  return key;
}

bool Keyboard::key_waiting() { return !queued_.empty() || host_.key_waiting(); }

uint8_t Keyboard::next_from_host() {
  // Pasted keys are dropped here, while read_key hands them on from the host.
  PcKey key = host_.wait_key();
  while (key.pasted) key = host_.wait_key();
  if (key.character == 0) queued_.push_back(key.scan);
  return key.character;
}

}  // namespace vokri
