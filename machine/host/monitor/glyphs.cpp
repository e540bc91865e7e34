#include "machine/host/monitor/glyphs.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "machine/host/monitor/dots.h"

namespace vokri {

#if defined(__SSE2__) && defined(__x86_64__)
#define VOKRI_PAIR_SSE2 1
#endif

// Rows 0-7 and 8-15 in two registers, or as four words.
struct PairDots {
#if VOKRI_PAIR_SSE2
  __m128i low, high;

  static PairDots of(const Glyph& glyph) {
    const auto* at = reinterpret_cast<const __m128i*>(glyph.data());
    return {_mm_loadu_si128(at), _mm_loadu_si128(at + 1)};
  }
  // Sixteen lines of two bytes from `at`, `pitch` apart.
  static PairDots gathered(const uint8_t* at, size_t pitch) {
    auto row = [&](int line) {
      uint16_t word;
      std::memcpy(&word, at + static_cast<size_t>(line) * pitch, sizeof word);
      return static_cast<int>(word);
    };
    __m128i low = _mm_cvtsi32_si128(row(0)), high = _mm_cvtsi32_si128(row(8));
    low = _mm_insert_epi16(low, row(1), 1);
    high = _mm_insert_epi16(high, row(9), 1);
    low = _mm_insert_epi16(low, row(2), 2);
    high = _mm_insert_epi16(high, row(10), 2);
    low = _mm_insert_epi16(low, row(3), 3);
    high = _mm_insert_epi16(high, row(11), 3);
    low = _mm_insert_epi16(low, row(4), 4);
    high = _mm_insert_epi16(high, row(12), 4);
    low = _mm_insert_epi16(low, row(5), 5);
    high = _mm_insert_epi16(high, row(13), 5);
    low = _mm_insert_epi16(low, row(6), 6);
    high = _mm_insert_epi16(high, row(14), 6);
    low = _mm_insert_epi16(low, row(7), 7);
    high = _mm_insert_epi16(high, row(15), 7);
    return {low, high};
  }
  bool blank() const {
    const __m128i both = _mm_or_si128(low, high);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(both, _mm_setzero_si128())) == 0xFFFF;
  }
  // Rows 8-15 rotated by 27 onto rows 0-7, as two words.
  std::array<uint64_t, 2> folded() const {
    const __m128i turned = _mm_or_si128(_mm_slli_epi64(high, 27), _mm_srli_epi64(high, 37));
    const __m128i both = _mm_xor_si128(low, turned);
    return {static_cast<uint64_t>(_mm_cvtsi128_si64(both)),
            static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(both, both)))};
  }
  bool operator==(const PairDots& other) const {
    const __m128i same =
        _mm_and_si128(_mm_cmpeq_epi8(low, other.low), _mm_cmpeq_epi8(high, other.high));
    return _mm_movemask_epi8(same) == 0xFFFF;
  }
#else
  std::array<uint64_t, 4> w;

  static PairDots of(const Glyph& glyph) {
    PairDots dots;
    std::memcpy(dots.w.data(), glyph.data(), sizeof dots.w);
    return dots;
  }
  static PairDots gathered(const uint8_t* at, size_t pitch) {
    Glyph glyph;
    for (size_t line = 0; line < glyph.size(); ++line, at += pitch) {
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&glyph[line], at, sizeof(uint16_t));
      } else {
        glyph[line] = static_cast<uint16_t>(at[0] | at[1] << 8);
      }
    }
    return of(glyph);
  }
  bool blank() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
  std::array<uint64_t, 2> folded() const {
    return {w[0] ^ std::rotl(w[2], 27), w[1] ^ std::rotl(w[3], 27)};
  }
  bool operator==(const PairDots& other) const { return w == other.w; }
#endif
};

namespace {

constexpr uint32_t kSlotBits = 0x3FFF;
constexpr uint32_t kEmpty = 0xFFFFFFFF;  // no slot is all ones
static_assert(kGlyphSlots < kSlotBits);

// The rotations keep a row's dots from cancelling the same dots four or
// eight rows away; one multiply then spreads every bit into the high ones.
uint64_t bitmap_hash(const PairDots& dots) {
  const std::array<uint64_t, 2> w = dots.folded();
  return (w[0] ^ std::rotl(w[1], 14)) * 0x9E3779B97F4A7C15ull;
}

// Hash bits below the top ones, which pick the home entry.
uint32_t tag_of(uint64_t hash) { return static_cast<uint32_t>(hash >> 24) & ~kSlotBits; }

}  // namespace

// From the last slot down, so that each slot with a bitmap already seen
// takes its entry and heads the chain of the later ones.
GlyphIndex::GlyphIndex(const GlyphStore& store)
    : store_(store), next_same_(new uint16_t[kGlyphSlots]) {
  // Half full at most: a miss mostly ends at its home entry or the next.
  size_t size = 1;
  while (size < 2 * kGlyphSlots) size *= 2;
  shift_ = 64 - std::countr_zero(size);
  entries_.assign(size, kEmpty);
  const size_t mask = size - 1;
  for (size_t slot = kGlyphSlots; slot-- > 0;) {
    next_same_[slot] = kNoSlot;
    const PairDots dots = PairDots::of(store[slot]);
    if (dots.blank()) continue;
    const uint64_t hash = bitmap_hash(dots);
    const uint32_t tag = tag_of(hash);
    for (size_t at = static_cast<size_t>(hash >> shift_);; at = (at + 1) & mask) {
      const uint32_t entry = entries_[at];
      const size_t later = entry & kSlotBits;
      if (entry != kEmpty && ((entry & ~kSlotBits) != tag || !(PairDots::of(store[later]) == dots)))
        continue;
      if (entry != kEmpty) next_same_[slot] = static_cast<uint16_t>(later);
      entries_[at] = tag | static_cast<uint32_t>(slot);
      break;
    }
  }
}

struct GlyphIndex::Table {
  const uint32_t* entries;
  size_t mask;
  int shift;
  const Glyph* store;

  // A blank pair finds nothing: no blank glyph is in the table.
  int find(const PairDots& dots) const {
    const uint64_t hash = bitmap_hash(dots);
    const uint32_t tag = tag_of(hash);
    for (size_t at = static_cast<size_t>(hash >> shift);; at = (at + 1) & mask) {
      const uint32_t entry = entries[at];
      if (entry == kEmpty) return -1;
      const size_t slot = entry & kSlotBits;
      if ((entry & ~kSlotBits) == tag && PairDots::of(store[slot]) == dots)
        return static_cast<int>(slot);
    }
  }
};

GlyphIndex::Table GlyphIndex::table() const {
  return {entries_.data(), entries_.size() - 1, shift_, store_.data()};
}

int GlyphIndex::find(const Glyph& bitmap) const { return table().find(PairDots::of(bitmap)); }

GlyphRecogniser::GlyphRecogniser(const FontRecords& font) : font_(font) {}
GlyphRecogniser::~GlyphRecogniser() = default;

// A blank pair never needs the index: a blank screen never builds it.
const GlyphIndex* GlyphRecogniser::index() const {
  if (!index_) index_ = std::make_unique<GlyphIndex>(font_.glyph_store);
  return index_.get();
}

int GlyphRecogniser::slot_of(const Glyph& bitmap) const {
  if (!font_.loaded || PairDots::of(bitmap).blank()) return -1;
  return index()->find(bitmap);
}

// Every pair's reverse-video dots read: the plain reading that the one
// from a PairRow is held against.
int GlyphRecogniser::slot_at_reading_all(const DotScreen& dots, int column, int top) const {
  const Glyph plain = dots.pair_at(column, top);
  const int slot = slot_of(plain);
  if (slot >= 0) return slot;
  const Glyph reverse = dots.reverse_pair_at(column, top);
  return reverse == plain ? -1 : slot_of(reverse);
}

namespace {

// The pair from `column` of `pairs`, a row whose pairs all have sixteen
// lines on the screen when `whole`, read as slot_at does.
// A row's pairs read as slot_at reads them, with what every read needs
// held apart from the vectors it comes from, which the walk's stores could
// otherwise change as far as the compiler knows.
class PairReader {
 public:
  PairReader(const GlyphIndex::Table& table, const DotScreen& dots, const PairRow& pairs)
      : table_(table),
        dots_(dots),
        top_(pairs.top),
        pitch_(static_cast<size_t>(dots.byte_columns)),
        plain_(dots.bytes.data() + static_cast<size_t>(pairs.top) * pitch_),
        whole_(dots.height - pairs.top >= 16),
        dotted_(pairs.dotted.data()),
        reversed_(pairs.reversed.data()) {}

  // Inlined into the walk, where most of what it holds stays in registers.
  [[gnu::always_inline]] int slot(int column) const {
    const bool dotted = bit(dotted_, column);
    PairDots plain{};
    if (dotted) {
      plain = whole_ ? PairDots::gathered(plain_ + column, pitch_)
                     : PairDots::of(dots_.pair_at(column, top_));
      const int slot = table_.find(plain);
      if (slot >= 0) return slot;
    }
    if (!bit(reversed_, column)) return -1;
    // Rare: only a pair under a blank reverse-video cell comes here.
    const PairDots reverse = PairDots::of(dots_.reverse_pair_at(column, top_));
    // A blank plain pair is no glyph; the reverse-video one is not blank.
    return dotted && reverse == plain ? -1 : table_.find(reverse);
  }

 private:
  static bool bit(const uint64_t* bits, int column) {
    return bits[static_cast<size_t>(column) / 64] >> (column % 64) & 1;
  }

  const GlyphIndex::Table table_;
  const DotScreen& dots_;
  const int top_;
  const size_t pitch_;
  const uint8_t* const plain_;
  const bool whole_;
  const uint64_t* const dotted_;
  const uint64_t* const reversed_;
};

// The first column from `column` on whose bit is set in `bits` (`words`
// of them), `end` if none is.
inline int next_set(const uint64_t* bits, size_t words, int column, int end) {
  auto word = static_cast<size_t>(column) / 64;
  if (word >= words) return end;
  uint64_t left = bits[word] & (~uint64_t{0} << (column % 64));
  while (left == 0) {
    if (++word == words) return end;
    left = bits[word];
  }
  return static_cast<int>(word * 64) + std::countr_zero(left);
}

}  // namespace

int GlyphRecogniser::slot_at(const DotScreen& dots, const PairRow& row, int column) const {
  if (row.blank(column) || !font_.loaded) return -1;
  return PairReader(index()->table(), dots, row).slot(column);
}

void GlyphRecogniser::walk_pairs(const DotScreen& dots, const PairRow& pairs, int row,
                                 uint8_t* changed, int* slots,
                                 std::vector<RecognisedGlyph>& found) const {
  if (!font_.loaded) return;
  const int end = dots.byte_columns;
  const uint64_t* shown = pairs.shown.data();
  const size_t words = pairs.shown.size();
  int column = next_set(shown, words, 0, end);
  if (column == end) return;
  const PairReader reader(index()->table(), dots, pairs);
  while (column < end) {
    if (changed[column]) {
      changed[column] = 0;
      slots[column] = reader.slot(column);
    }
    const int slot = slots[column];
    if (slot < 0) {
      column = next_set(shown, words, column + 1, end);
      continue;
    }
    found.push_back({row, column, slot, character(slot)});
    column = next_set(shown, words, column + 2, end);
  }
}

// The character the slot's code stands for: none past the store, for no
// code or for a code of no character.
Utf8Character GlyphRecogniser::code_character(int slot) const {
  if (slot >= kGlyphSlots) return {};
  const uint16_t ks = sjis_form_to_ks(code_of_slot_[static_cast<size_t>(slot)]);
  if (ks == 0) return {};
  const std::optional<char32_t> c = ks_.character(ks);
  return c ? Utf8Character::of(*c) : Utf8Character();
}

// None where a later slot with the bitmap stands for another character.
Utf8Character GlyphRecogniser::first_character(int slot) const {
  if (character_of_.empty()) {
    character_of_.assign(kGlyphSlots, -1);
    code_of_slot_ = font_slot_code_table(font_.code_block_table, kGlyphSlots);
  }
  const int16_t known = character_of_[static_cast<size_t>(slot)];
  if (known >= 0) return characters_[static_cast<size_t>(known)];
  Utf8Character character = code_character(slot);
  const GlyphIndex& index = *this->index();
  for (int other = index.next_with_same_bitmap(slot); other >= 0;
       other = index.next_with_same_bitmap(other)) {
    if (std::string_view(code_character(other)) != std::string_view(character)) {
      character = {};
      break;
    }
  }
  character_of_[static_cast<size_t>(slot)] = static_cast<int16_t>(characters_.size());
  characters_.push_back(character);
  return character;
}

std::vector<RecognisedGlyph> GlyphRecogniser::recognise(const Pc& pc) const {
  std::vector<RecognisedGlyph> found;
  if (!font_.loaded) return found;
  DotScreen dots(pc);
  std::vector<int> columns(static_cast<size_t>(pc.columns()));
  for (int column = 0; column < pc.columns(); ++column)
    columns[static_cast<size_t>(column)] = column;
  std::vector<uint8_t> inked(columns.size());
  // A pair reads 16 scan lines down: lower cells show in it too.
  for (int row = 0; row < pc.rows(); ++row) dots.read_cells(pc, row, columns, inked.data());
  for (int row = 0; row < pc.rows(); ++row) {
    const int top = row * pc.cell_height();
    walk_row(
        row, pc.columns(), [&](int column) { return slot_at_reading_all(dots, column, top); },
        found);
  }
  return found;
}

}  // namespace vokri
