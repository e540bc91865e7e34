/*
 * Judges what a text's bytes are, as a second opinion on the viewer's own guess. second_opinion()
 * settles the plain cases first, in a fixed order: empty, binary, UTF-8, then ASCII. Whatever
 * still has high bytes goes to judge(), which scores every reading and keeps the cheapest, with
 * the next cheapest as runner-up. The verdict is clear when the gap between them reaches
 * kClearMargin or there is no rival.
 */
#include "text/opinion/opinion.h"

#include <algorithm>

#include "text/opinion/costs.h"
#include "text/opinion/sample.h"
#include "text/opinion/score.h"
#include "text/reading.h"

namespace vokri {

namespace {

using opinion::ReadingId;
using opinion::Score;

// A file whose bytes are more than one in a hundred controls that no text
// holds is binary; one stray control is a bad byte of a text.
bool is_binary(std::string_view bytes) {
  size_t controls = opinion::stray_controls(bytes);
  // Two controls make 199 bytes binary (200 > 199) but not 200 bytes.
  return controls >= 2 && controls * 100 > bytes.size();
}

// Valid throughout, with at least one character beyond ASCII; a sample
// cut inside its last character still counts.
bool is_utf8(std::string_view bytes, bool cut) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t left = bytes.size();
  bool wide = false;
  while (left > 0) {
    Utf8Step step = next_utf8(p, left);
    // The broken last character doesn't count as a wide one itself: a complete one must have come
    // before it.
    if (!step.valid) return step.incomplete && cut && wide;
    wide |= step.length > 1;
    p += step.length;
    left -= step.length;
  }
  return wide;
}

std::string dos_text(std::string_view bytes) {
  std::string text(bytes);
  bool ended = false;
  text.resize(keep_dos_text(reinterpret_cast<uint8_t*>(text.data()), text.size(), ended,
                            [](size_t, size_t) {}));
  return text;
}

Reading reading_of(ReadingId id) {
  switch (id) {
    case opinion::READ_AN0:
    case opinion::READ_AN1:
    case opinion::READ_AN2:
      // The three AN ids must stay consecutive and in marker style order, as their offset is the
      // style.
      return {TextForm::DOS, MODE_AN, static_cast<int16_t>(id - opinion::READ_AN0)};
    case opinion::READ_KW:
      return {TextForm::DOS, MODE_KW, 0};
    case opinion::READ_KS:
      return {TextForm::DOS, MODE_KS, 0};
    case opinion::READ_CP949:
      // MODE_TEXT only fills the field here and for Johab; callers go by the form.
      return {TextForm::CP949, MODE_TEXT, 0};
    case opinion::READ_JOHAB:
      return {TextForm::JOHAB, MODE_TEXT, 0};
    default:
      return {TextForm::DOS, MODE_TEXT, 0};
  }
}

FormOpinion judge(std::string_view text, bool cut) {
  const opinion::Scores all = opinion::score_readings(text, cut);
  const Score* scores = all.of;
  FormOpinion o;
  int best = -1, runner = -1;
  for (int id = 0; id < opinion::READINGS; ++id) {
    auto rid = static_cast<ReadingId>(id);
    // Noted before the candidate test, so shows_alike() knows about each style, even one that is
    // ruled out.
    if (rid >= opinion::READ_AN0 && rid <= opinion::READ_AN2)
      o.markers_met[id - opinion::READ_AN0] = scores[id].markers_met;
    if (!opinion::is_candidate(rid, scores[id])) continue;
    // A new best hands its old place to the runner-up. Costs 500, 300, 400 leave 300 best and 400
    // second, a margin of 100 / 16 = 6 whole bits. On a tie the earlier id stays best.
    if (best < 0 || scores[id].cost < scores[best].cost) {
      runner = best;
      best = id;
    } else if (runner < 0 || scores[id].cost < scores[runner].cost) {
      runner = id;
    }
  }
  o.best = reading_of(static_cast<ReadingId>(best));
  o.bad_characters = scores[best].bad;
  if (runner < 0) {
    o.clear = true;
    return o;
  }
  o.runner_up = reading_of(static_cast<ReadingId>(runner));
  o.margin_bits =
      static_cast<int64_t>(scores[runner].cost - scores[best].cost) / opinion::kUnitsPerBit;
  o.clear = o.margin_bits >= kClearMargin;
  return o;
}

FormOpinion plainly(TextForm form) {
  FormOpinion o;
  o.best.form = form;
  o.clear = true;
  return o;
}

}  // namespace

FormOpinion second_opinion(std::string_view bytes, bool cut) {
  // A shortened sample may end inside a character, so cut is set whatever the caller passed.
  if (bytes.size() > kOpinionSample) {
    bytes = bytes.substr(0, kOpinionSample);
    cut = true;
  }
  if (bytes.empty()) return plainly(TextForm::EMPTY);
  if (is_binary(bytes)) return plainly(TextForm::BINARY);
  if (is_utf8(bytes, cut)) return plainly(TextForm::UTF8);
  std::string text = dos_text(bytes);
  // The test runs on what dos_text() keeps, so high bytes it drops don't count, and a text it
  // leaves with nothing is empty.
  if (std::none_of(text.begin(), text.end(), [](char c) { return c & 0x80; }))
    return plainly(text.empty() ? TextForm::EMPTY : TextForm::ASCII);
  return judge(text, cut);
}

}  // namespace vokri
