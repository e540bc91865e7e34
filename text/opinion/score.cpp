#include "text/opinion/score.h"

#include "text/opinion/costs.h"
#include "text/reading.h"

namespace vokri::opinion {

namespace {

struct Scan {
  const uint8_t* p;
  const uint8_t* end;
  bool cut;
  Score score;

  void add(uint16_t cost) {
    score.cost += cost;
    if (cost == kBad) ++score.bad;
  }
  // A lead with no trail: at a line feed it is bad; at the end of a cut
  // sample its trail is still to come.
  bool lacks_trail() {
    if (p + 1 >= end) {
      if (!cut) add(kBad);
      p = end;
      return true;
    }
    if (p[1] != '\n') return false;
    add(kBad);
    ++p;
    return true;
  }
};

uint16_t sjis_single(uint8_t b) {
  if (b < 0x80) return single_cost(b);
  return b >= 0xA1 && b <= 0xDF ? kHalfWidthKana : kBad;
}

// An on-marker opens a stretch; what its markers cost is known at its
// close: little where what they hold reads better as Hangul than as
// Japanese, else more than the bytes they hide (brackets around kanji).
struct Stretch {
  int16_t on = 0;
  uint64_t as_korean = 0;
  uint64_t as_japanese = 0;
  bool holds_hangul() const { return as_korean > 0 && as_korean < as_japanese; }
};

void pass_an_marker(Scan& s, Stretch& st, size_t length, int16_t was_on) {
  s.score.markers_met = true;
  s.p += length;
  if (was_on == 0 && st.on == 1) {
    st.as_korean = st.as_japanese = 0;
  } else if (was_on == 1) {
    s.score.cost += st.holds_hangul() ? 2 * kMarker : 2 * kIdleMarker;
    s.score.hangul_stretches += st.holds_hangul();
  } else {
    s.score.cost += kIdleMarker;
  }
}

// The bytes a marker of the style can begin with: at any other byte the
// marker search is skipped, which most bytes of a text are.
struct MarkerLeads {
  bool at[256] = {};
  explicit MarkerLeads(const MarkerStrings& m) {
    for (const char* marker : {m.on, m.off, m.alternate_on, m.alternate_off})
      if (marker[0] != '\0') at[static_cast<uint8_t>(marker[0])] = true;
  }
};

Score score_sjis(int16_t mode, int16_t style, std::string_view text, bool cut) {
  const auto* begin = reinterpret_cast<const uint8_t*>(text.data());
  Scan s{begin, begin + text.size(), cut, {}};
  const MarkerStrings& markers = marker_strings(style);
  const MarkerLeads leads(markers);
  Stretch st;
  while (s.p < s.end) {
    if (mode == MODE_AN && leads.at[*s.p]) {
      int16_t was_on = st.on;
      if (size_t n = pass_marker(markers, s.p, st.on); n != 0) {
        pass_an_marker(s, st, n, was_on);
        continue;
      }
    }
    uint8_t b = *s.p;
    if (!is_double_byte(MODE_AN, b)) {
      s.add(sjis_single(b));
      ++s.p;
      continue;
    }
    if (s.lacks_trail()) continue;
    auto code = static_cast<uint16_t>(b << 8 | s.p[1]);
    bool hangul = reads_as_hangul(mode, st.on);
    s.add(pair_cost(hangul ? FONT_CODES : JAPANESE_PAIRS, code));
    if (hangul && mode == MODE_AN) {
      st.as_korean += pair_cost(FONT_CODES, code);
      st.as_japanese += pair_cost(JAPANESE_PAIRS, code);
    }
    s.p += 2;
  }
  if (st.on != 0) {
    s.score.cost += st.holds_hangul() ? kMarker : kIdleMarker;
    s.score.hangul_stretches += st.holds_hangul();
  }
  return s.score;
}

bool is_johab_lead(uint8_t b) {
  return (b >= 0x84 && b <= 0xD3) || (b >= 0xD8 && b <= 0xDE) || (b >= 0xE0 && b <= 0xF9);
}

Score score_pairs(ReadingId id, std::string_view text, bool cut) {
  CostTable pairs = id == READ_KS ? KS_PAIRS : id == READ_CP949 ? CP949_PAIRS : JOHAB_PAIRS;
  const auto* begin = reinterpret_cast<const uint8_t*>(text.data());
  Scan s{begin, begin + text.size(), cut, {}};
  while (s.p < s.end) {
    uint8_t b = *s.p;
    bool lead = id == READ_KS      ? sjis::is_euc_byte(b)
                : id == READ_CP949 ? b >= 0x81 && b <= 0xFE
                                   : is_johab_lead(b);
    if (!lead) {
      s.add(single_cost(b));  // a high byte here is bad
      ++s.p;
      continue;
    }
    if (s.lacks_trail()) continue;
    auto code = static_cast<uint16_t>(b << 8 | s.p[1]);
    s.add(pair_cost(pairs, code));
    s.score.cp949_only += id == READ_CP949 && is_cp949_only(code);
    s.p += 2;
  }
  return s.score;
}

}  // namespace

Score score_reading(ReadingId id, std::string_view text, bool cut) {
  switch (id) {
    case READ_TEXT:
      return score_sjis(MODE_TEXT, 0, text, cut);
    case READ_AN0:
    case READ_AN1:
    case READ_AN2:
      return score_sjis(MODE_AN, static_cast<int16_t>(id - READ_AN0), text, cut);
    case READ_KW:
      return score_sjis(MODE_KW, 0, text, cut);
    default:
      return score_pairs(id, text, cut);
  }
}

// An AN style that meets no Hangul stretch shows the text as plain
// Shift_JIS does; CP949 without its own pairs reads as KS does.
bool is_candidate(ReadingId id, const Score& s) {
  if (id >= READ_AN0 && id <= READ_AN2) return s.hangul_stretches > 0;
  if (id == READ_CP949) return s.cp949_only > 0;
  return true;
}

}  // namespace vokri::opinion
