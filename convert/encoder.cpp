/*
 * Turns UTF-8 into the bytes of one of three legacy forms, character by character. encode walks
 * the source and hands each character to the writer for the form. In the AN form Hangul stands in
 * stretches between an on- and an off-marker, and ASCII after a Hangul is held until what follows
 * tells on which side of the off-marker it belongs. That state lives across calls, so a text may
 * come in pieces, and finish must follow the last one. A problem either stops the run or, when
 * replacing, becomes a counted '?'.
 */
#include "convert/encoder.h"

#include <algorithm>
#include <cstdio>

#include "chars/chars.h"

namespace vokri::convert {

namespace {

// Bounds the ASCII held within a stretch: at 65536 characters write_an closes the stretch instead
// of holding more.
constexpr size_t kMostPending = 1 << 16;
// A marker of more characters than this would never be matched by guard, which compares within the
// window alone.
constexpr size_t kMarkerWindow = 3;

std::string hex_byte(uint8_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", b);
  return text;
}

std::string code_point_name(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

// Markers are compared as characters, not bytes, so a two-byte character counts once. A lead byte
// just before the terminating zero is read as a single.
std::vector<char32_t> marker_characters(const ReadingTables& reading, const char* marker) {
  std::vector<char32_t> out;
  const auto* p = reinterpret_cast<const uint8_t*>(marker);
  while (*p != 0) {
    bool pair = is_double_byte(MODE_AN, p[0]) && p[1] != 0;
    Utf8Char c = pair ? reading.cp932_pairs[p[0] << 8 | p[1]] : reading.cp932_singles[p[0]];
    out.push_back(code_point_of(c));
    p += pair ? 2 : 1;
  }
  return out;
}

bool is_ascii_text(char32_t cp) { return cp < 0x80 && cp != 0 && cp != kTextEnd; }

uint16_t lookup(const std::vector<uint16_t>& table, char32_t cp) {
  return cp < table.size() ? table[cp] : 0;
}

// A two-byte code goes out high byte first: 0x82A0 as 0x82, 0xA0.
void put_code(std::string& out, uint16_t code) {
  if (code > 0xFF) out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
}

}  // namespace

const char* form_name(Form form) {
  return form == Form::AN ? "an" : form == Form::KW ? "kw" : "ks";
}

Encoder::Encoder(const ReadingTables& reading, const WritingTables& writing, Form form,
                 int16_t marker_style, bool replace)
    : writing_(writing), form_(form), replace_(replace) {
  const MarkerStrings& m = marker_strings(marker_style);
  // Either spelling of a marker is looked for in the text, but only the primary one is written.
  on_markers_ = {marker_characters(reading, m.on), marker_characters(reading, m.alternate_on)};
  off_markers_ = {marker_characters(reading, m.off), marker_characters(reading, m.alternate_off)};
  on_bytes_ = m.on;
  off_bytes_ = m.off;
}

bool Encoder::report(uint64_t offset, std::string what) {
  if (replace_) {
    ++replaced_;
    return true;
  }
  if (!problem_) problem_ = WriteProblem{line_, offset, std::move(what)};
  return false;
}

size_t Encoder::encode(const TextSource& source, bool final, std::string& out) {
  const uint8_t* p = source.data();
  size_t size = source.size();
  size_t i = 0;
  while (i < size && !problem_) {
    Utf8Step step = next_utf8(p + i, size - i);
    // A sequence split between two calls waits for its remaining bytes; at the end of the text
    // none can come, so it is taken as it stands.
    if (step.incomplete && !final) break;
    uint64_t offset = source.offset_of(i);
    if (!step.valid) {
      if (!report(offset, "invalid UTF-8 byte " + hex_byte(p[i]))) break;
      step.code_point = '?';
    }
    write_character(offset, step.code_point, out);
    if (step.code_point == '\n') ++line_;
    i += step.length;
  }
  return i;
}

void Encoder::finish(std::string& out) {
  if (in_stretch_) close_stretch(out);
}

void Encoder::write_character(uint64_t offset, char32_t cp, std::string& out) {
  if (form_ == Form::AN) {
    write_an(offset, cp, out);
  } else {
    write_pair_form(offset, cp, out);
  }
}

void Encoder::write_pair_form(uint64_t offset, char32_t cp, std::string& out) {
  if (is_ascii_text(cp)) {
    out += static_cast<char>(cp);
    return;
  }
  uint16_t code = lookup(form_ == Form::KS ? writing_.ks : writing_.font_codes, cp);
  if (code != 0) {
    put_code(out, code);
  } else if (report(offset, code_point_name(cp) + " can't be written in the " + form_name(form_) +
                                " form")) {
    out += '?';
  }
}

// Japanese as Shift_JIS; what only KS C 5601 holds between markers, with
// the ASCII between two such characters kept inside.
void Encoder::write_an(uint64_t offset, char32_t cp, std::string& out) {
  // Below 0x80 only ASCII text is written: CP932 would give the zero byte
  // and Ctrl-Z back as themselves, which the reading can't.
  uint16_t japanese = cp < 0x80 ? 0 : lookup(writing_.cp932, cp);
  // A character that both tables hold is written as Japanese, outside any stretch.
  uint16_t korean = cp < 0x80 || japanese != 0 ? 0 : lookup(writing_.font_codes, cp);
  if (!is_ascii_text(cp) && japanese == 0 && korean == 0) {
    if (!report(offset, code_point_name(cp) + " can't be written in the an form")) return;
    cp = '?';
  }
  if (korean != 0) {
    if (!in_stretch_) open_stretch(out);
    // Another Hangul has come, so the held ASCII lies between two of them and stays inside;
    // write_pending has already checked it for off-markers.
    for (const Pending& p : pending_) out += p.byte;
    pending_.clear();
    window_.clear();
    put_code(out, korean);
    return;
  }
  // A line feed is not held, so no stretch runs past its line.
  if (in_stretch_ && cp != '\n' && japanese == 0 && pending_.size() < kMostPending) {
    write_pending(offset, cp);
    return;
  }
  if (in_stretch_) close_stretch(out);
  write_japanese(offset, cp, out);
  if (cp == '\n') window_.clear();
}

void Encoder::write_pending(uint64_t offset, char32_t cp) {
  if (pending_.empty()) pending_line_ = line_;
  // Only off-markers matter while the character may stay inside; close_stretch checks again, for
  // on-markers too, if it moves out.
  cp = guard(offset, cp, false);
  if (problem_) return;
  pending_.push_back({static_cast<char>(cp), offset});
}

void Encoder::write_japanese(uint64_t offset, char32_t cp, std::string& out) {
  cp = guard(offset, cp, true);
  if (problem_) return;
  put_code(out, is_ascii_text(cp) ? static_cast<uint16_t>(cp) : lookup(writing_.cp932, cp));
}

// Off-markers would end a stretch anywhere; on-markers start one outside.
char32_t Encoder::guard(uint64_t offset, char32_t cp, bool outside) {
  window_.push_back(cp);
  if (window_.size() > kMarkerWindow) window_.erase(window_.begin());
  for (const auto* markers : {&off_markers_, &on_markers_}) {
    if (markers == &on_markers_ && !outside) break;
    for (const Marker& m : *markers) {
      if (m.empty() || m.size() > window_.size()) continue;
      if (!std::equal(m.begin(), m.end(), window_.end() - static_cast<std::ptrdiff_t>(m.size())))
        continue;
      std::string text;
      for (char32_t c : m)
        text += c < 0x80 ? std::string(1, static_cast<char>(c)) : code_point_name(c);
      if (!report(offset, "marker characters \"" + text + "\" in the text")) return cp;
      // With a three-character marker xyz, x and y have already been passed on and only z becomes
      // '?'. The window takes the '?' too, so z can't help to complete another marker.
      window_.back() = '?';
      return '?';
    }
  }
  return cp;
}

void Encoder::open_stretch(std::string& out) {
  out += on_bytes_;
  in_stretch_ = true;
  window_.clear();
}

// The ASCII after the stretch's last Hangul goes outside it.
void Encoder::close_stretch(std::string& out) {
  out += off_bytes_;
  in_stretch_ = false;
  window_.clear();
  // report takes the line from line_, so line_ stands at the held characters' line during the
  // loop.
  uint64_t line = line_;
  line_ = pending_line_;
  for (const Pending& p : pending_) {
    // After a problem only what came before it is written, unchecked.
    if (problem_) {
      out += p.byte;
    } else {
      write_japanese(p.offset, static_cast<uint8_t>(p.byte), out);
    }
  }
  line_ = line;
  pending_.clear();
}

}  // namespace vokri::convert
