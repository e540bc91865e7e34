#include <array>

#include "text/opinion/costs.h"
#include "text/opinion/score.h"
#include "text/reading.h"

namespace vokri::opinion {

namespace {

// Bits of a byte's class, for the single bytes a cut meets.
constexpr uint8_t kMarkerLead0 = 1;  // a marker of style 0 can begin with it (1, 2: alike)

struct ByteCosts {
  std::array<uint16_t, 256> sjis{};    // a single byte where Shift_JIS cuts it
  std::array<uint16_t, 256> single{};  // a single byte of the Korean forms
  std::array<uint8_t, 256> johab_lead{};
  std::array<uint8_t, 256> marker_leads{};
};

ByteCosts make_byte_costs() {
  ByteCosts t;
  for (int b = 0; b < 256; ++b) {
    auto byte = static_cast<uint8_t>(b);
    t.single[b] = single_cost(byte);
    t.sjis[b] = b < 0x80 ? single_cost(byte) : b >= 0xA1 && b <= 0xDF ? kHalfWidthKana : kBad;
    t.johab_lead[b] =
        (b >= 0x84 && b <= 0xD3) || (b >= 0xD8 && b <= 0xDE) || (b >= 0xE0 && b <= 0xF9);
  }
  for (int style = 0; style < kMarkerStyles; ++style) {
    const MarkerStrings& m = marker_strings(static_cast<int16_t>(style));
    for (const char* marker : {m.on, m.off, m.alternate_on, m.alternate_off})
      if (marker[0] != '\0')
        t.marker_leads[static_cast<uint8_t>(marker[0])] |=
            static_cast<uint8_t>(kMarkerLead0 << style);
  }
  return t;
}

const ByteCosts& byte_costs() {
  static const ByteCosts costs = make_byte_costs();
  return costs;
}

struct Tally {
  uint64_t cost = 0;
  uint32_t bad = 0;
  void add(uint16_t c) {
    cost += c;
    bad += c == kBad;
  }
};

Score score_of(const Tally& t) {
  Score s;
  s.cost = t.cost;
  s.bad = t.bad;
  return s;
}

// Plain Shift_JIS and KW cut the text alike, and so does AN in a style
// whose markers the cut never meets: it reads the text as plain Shift_JIS.
struct SjisCut {
  Tally text, kw;
  uint8_t marker_leads = 0;  // styles whose marker could begin at a character
};

SjisCut cut_sjis(const uint8_t* p, const uint8_t* end, bool cut) {
  const ByteCosts& bytes = byte_costs();
  SjisCut r;
  Tally singles;
  while (p < end) {
    uint8_t b = *p;
    r.marker_leads |= bytes.marker_leads[b];
    if (!sjis::begins_double_byte(b)) {
      singles.add(bytes.sjis[b]);
      ++p;
      continue;
    }
    if (p + 1 >= end) {
      if (!cut) singles.add(kBad);
      break;
    }
    uint8_t t = p[1];
    if (t == '\n') {
      singles.add(kBad);
      ++p;
      continue;
    }
    auto code = static_cast<uint16_t>(b << 8 | t);
    r.text.add(pair_cost(JAPANESE_PAIRS, code));
    r.kw.add(pair_cost(FONT_CODES, code));
    p += 2;
  }
  for (Tally* t : {&r.text, &r.kw}) {
    t->cost += singles.cost;
    t->bad += singles.bad;
  }
  return r;
}

// KS C 5601 and CP949 cut the text alike unless a byte that only CP949
// takes for a lead begins a character; then they cost alike but where
// CP949's own pairs are, whose trails KS C 5601 lacks.
struct KsCut {
  Tally ks, cp949;
  uint32_t cp949_only = 0;
  bool cp949_cuts_otherwise = false;
  int64_t cp949_extra = 0;
  int32_t cp949_extra_bad = 0;
};

void ks_single(KsCut& r, const ByteCosts& bytes, uint8_t b) {
  r.ks.add(bytes.single[b]);
  if (b >= 0x80) r.cp949_cuts_otherwise |= b >= 0x81 && b <= 0xA0;
}

void ks_pair(KsCut& r, uint8_t b, uint8_t t) {
  auto code = static_cast<uint16_t>(b << 8 | t);
  uint16_t c = pair_cost(KS_PAIRS, code);
  r.ks.add(c);
  if (t < 0xA1) {
    uint16_t c949 = pair_cost(CP949_PAIRS, code);
    r.cp949_extra += int64_t{c949} - c;
    r.cp949_extra_bad += (c949 == kBad) - (c == kBad);
    r.cp949_only += is_cp949_only(code);
  }
}

// One character of the cut; gives where the next begins.
const uint8_t* ks_step(KsCut& r, const uint8_t* p, const uint8_t* end, bool cut) {
  uint8_t b = *p;
  if (!sjis::is_euc_byte(b)) {
    ks_single(r, byte_costs(), b);
    return p + 1;
  }
  if (p + 1 >= end) {
    if (!cut) r.ks.add(kBad);
    return end;
  }
  uint8_t t = p[1];
  if (t == '\n') {
    r.ks.add(kBad);
    return p + 1;
  }
  ks_pair(r, b, t);
  return p + 2;
}

const uint8_t* johab_step(Tally& r, const uint8_t* p, const uint8_t* end, bool cut) {
  const ByteCosts& bytes = byte_costs();
  uint8_t b = *p;
  if (!bytes.johab_lead[b]) {
    r.add(bytes.single[b]);
    return p + 1;
  }
  if (p + 1 >= end) {
    if (!cut) r.add(kBad);
    return end;
  }
  uint8_t t = p[1];
  if (t == '\n') {
    r.add(kBad);
    return p + 1;
  }
  r.add(pair_cost(JOHAB_PAIRS, static_cast<uint16_t>(b << 8 | t)));
  return p + 2;
}

struct KoreanCuts {
  KsCut ks;
  Tally johab;
};

// KS C 5601 and Johab share most leads, so they mostly cut a text at the
// same places: there one look at the bytes serves both cuts.
KoreanCuts cut_korean(const uint8_t* begin, const uint8_t* end, bool cut) {
  const ByteCosts& bytes = byte_costs();
  KoreanCuts r;
  const uint8_t* ks = begin;
  const uint8_t* johab = begin;
  for (;;) {
    while (ks + 1 < end) {  // the cuts together
      uint8_t b = ks[0], t = ks[1];
      bool ks_lead = sjis::is_euc_byte(b), johab_lead = bytes.johab_lead[b] != 0;
      if (!ks_lead && !johab_lead) {
        ks_single(r.ks, bytes, b);
        r.johab.add(bytes.single[b]);
        ++ks;
      } else if (ks_lead && johab_lead && t != '\n') {
        ks_pair(r.ks, b, t);
        r.johab.add(pair_cost(JOHAB_PAIRS, static_cast<uint16_t>(b << 8 | t)));
        ks += 2;
      } else {
        break;
      }
    }
    johab = ks;
    if (ks >= end) break;
    do {  // each on its own until they meet again
      if (johab >= end || (ks < end && ks <= johab)) {
        ks = ks_step(r.ks, ks, end, cut);
      } else {
        johab = johab_step(r.johab, johab, end, cut);
      }
    } while (ks != johab);
    if (ks >= end) break;
  }
  r.ks.cp949.cost = r.ks.ks.cost + static_cast<uint64_t>(r.ks.cp949_extra);
  r.ks.cp949.bad = r.ks.ks.bad + static_cast<uint32_t>(r.ks.cp949_extra_bad);
  return r;
}

}  // namespace

Scores score_readings(std::string_view text, bool cut) {
  const auto* begin = reinterpret_cast<const uint8_t*>(text.data());
  const uint8_t* end = begin + text.size();
  Scores s;
  SjisCut sjis = cut_sjis(begin, end, cut);
  s.of[READ_TEXT] = score_of(sjis.text);
  s.of[READ_KW] = score_of(sjis.kw);
  for (int style = 0; style < kMarkerStyles; ++style) {
    auto id = static_cast<ReadingId>(READ_AN0 + style);
    bool met = sjis.marker_leads & (kMarkerLead0 << style);
    s.of[id] = met ? score_reading(id, text, cut) : s.of[READ_TEXT];
  }
  KoreanCuts korean = cut_korean(begin, end, cut);
  const KsCut& ks = korean.ks;
  s.of[READ_KS] = score_of(ks.ks);
  if (ks.cp949_cuts_otherwise) {
    s.of[READ_CP949] = score_reading(READ_CP949, text, cut);
  } else {
    s.of[READ_CP949] = score_of(ks.cp949);
    s.of[READ_CP949].cp949_only = ks.cp949_only;
  }
  s.of[READ_JOHAB] = score_of(korean.johab);
  return s;
}

}  // namespace vokri::opinion
