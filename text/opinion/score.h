// Each reading of a text scored: the bits it takes, the bad codes in it,
// and for AN what its markers did.
#pragma once

#include <cstdint>
#include <string_view>

namespace vokri::opinion {

enum ReadingId {
  READ_TEXT,
  READ_AN0,
  READ_AN1,
  READ_AN2,
  READ_KW,
  READ_KS,
  READ_CP949,
  READ_JOHAB,
  READINGS
};

struct Score {
  uint64_t cost = 0;  // 1/16 bits
  uint32_t bad = 0;
  uint32_t hangul_stretches = 0;  // AN: stretches that hold Hangul
  uint32_t cp949_only = 0;        // CP949: pairs KS C 5601 lacks
  bool markers_met = false;       // AN: any marker of its style
};

// `text` is DOS text with a zero after it; `cut`: it goes on past its end.
Score score_reading(ReadingId id, std::string_view text, bool cut);

// Every reading's score_reading, each byte pair of the text decoded once
// for the readings that cut it alike.
struct Scores {
  Score of[READINGS];
};
Scores score_readings(std::string_view text, bool cut);

// Whether a reading can show the text otherwise than another one does.
bool is_candidate(ReadingId id, const Score& score);

}  // namespace vokri::opinion
