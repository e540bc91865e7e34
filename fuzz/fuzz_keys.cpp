// The terminal's key decoder, on what a terminal (or anyone writing to it)
// may send, in a UTF-8 locale and in any other, with kitty's key reports
// off and on.
//
// Input: the terminal's bytes. 00h 01h marks a silence (the wait for the
// rest of a sequence ran out), 00h 02h turns the key reports over (as the
// protocol's answer does); 00h with any other byte is 00h and that byte.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "machine/host/terminal/keys.h"

namespace {

constexpr uint8_t kMarker = 0x00;
constexpr uint8_t kSilence = 0x01;
constexpr uint8_t kToggleReports = 0x02;

bool valid_code_point(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

void check_key(const vokri::PcKey& key, bool utf8) {
  if (!valid_code_point(key.text)) vokri::fuzz::fail("a key's text is no character");
  if (key.pasted) {
    // A paste types characters only; it presses no key.
    if (key.character != 0 || key.scan != 0) vokri::fuzz::fail("a pasted key press");
    if (key.text < 0x20 || key.text == 0x7F) vokri::fuzz::fail("a pasted control");
    if (!utf8 && key.text >= 0x80) vokri::fuzz::fail("UTF-8 read outside UTF-8");
    return;
  }
  if (key.text == 0) return;
  // 'q' is Esc with its q; every other text is a character no PC key has.
  if (key.character == 0x1B && key.scan == 0 && key.text == U'q') return;
  if (key.character != 0 || key.scan != 0 || key.text < 0x80)
    vokri::fuzz::fail("a key with text beside its character");
}

void check_state(const vokri::KeyDecoder& decoder) {
  if ((decoder.shift_flags() & ~0x03) != 0) vokri::fuzz::fail("shift flags beyond the two Shifts");
  if (!decoder.key_reports() && decoder.shift_flags() != 0)
    vokri::fuzz::fail("Shift held without key reports");
}

void decode(const uint8_t* data, size_t size, bool utf8, bool reports) {
  vokri::KeyDecoder decoder(utf8);
  decoder.set_key_reports(reports);
  auto feed = [&](uint8_t byte) {
    if (auto key = decoder.feed(byte)) check_key(*key, utf8);
  };
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == kMarker && i + 1 < size) {
      const uint8_t next = data[++i];
      if (next == kSilence) {
        if (auto key = decoder.silence()) check_key(*key, utf8);
        if (decoder.waiting() != vokri::KeyDecoder::Waiting::NOTHING)
          vokri::fuzz::fail("still waiting after a silence");
      } else if (next == kToggleReports) {
        decoder.set_key_reports(!decoder.key_reports());
      } else {
        feed(kMarker);
        feed(next);
      }
    } else {
      feed(data[i]);
    }
    decoder.take_protocol_answer();
    check_state(decoder);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (bool utf8 : {true, false}) {
    for (bool reports : {false, true}) decode(data, size, utf8, reports);
  }
  return 0;
}
