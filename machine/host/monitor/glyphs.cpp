#include "machine/host/monitor/glyphs.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "machine/host/monitor/dots.h"

namespace vokri {

namespace {

// Two slots a bucket or so: the tags keep most misses from the store.
constexpr size_t kBuckets = 4096;  // the hash's top 12 bits
constexpr uint32_t kSlotBits = 0x3FFF;
static_assert(kGlyphSlots < kSlotBits);

struct Words {
  uint64_t w[4];
};

Words words_of(const Glyph& bitmap) {
  Words words;
  const auto* bytes = reinterpret_cast<const unsigned char*>(bitmap.data());
  for (size_t i = 0; i < 4; ++i) std::memcpy(&words.w[i], bytes + 8 * i, sizeof(uint64_t));
  return words;
}

bool blank(const Words& words) { return (words.w[0] | words.w[1] | words.w[2] | words.w[3]) == 0; }

// The rotations keep a row's dots from cancelling the same dots four or
// eight rows away; one multiply then spreads every bit into the high ones.
uint64_t bitmap_hash(const Words& words) {
  const uint64_t folded = words.w[0] ^ std::rotl(words.w[1], 13) ^ std::rotl(words.w[2], 27) ^
                          std::rotl(words.w[3], 41);
  return folded * 0x9E3779B97F4A7C15ull;
}

// An entry's tag is the hash's top bits, the bucket the top of those: an
// entry tells its own bucket.
uint32_t tag_of(uint64_t hash) { return static_cast<uint32_t>(hash >> 32) & ~kSlotBits; }
size_t bucket_of_entry(uint32_t entry) { return entry >> 20; }
size_t bucket_of(uint64_t hash) { return bucket_of_entry(tag_of(hash)); }
static_assert((~kSlotBits >> 20) == kBuckets - 1);

}  // namespace

// A counting sort: the glyphs are hashed once, into their entries in slot
// order, which the sort moves to their buckets keeping that order.
GlyphIndex::GlyphIndex(const GlyphStore& store) : store_(store), starts_(kBuckets + 2, 0) {
  std::vector<uint32_t> in_slot_order;
  in_slot_order.reserve(kGlyphSlots);
  // Bucket b's count goes to starts_[b + 2], so that after the sums
  // starts_[b + 1] is where b starts, and after the entries where b + 1 does.
  for (size_t slot = 0; slot < kGlyphSlots; ++slot) {
    const Words words = words_of(store[slot]);
    if (blank(words)) continue;
    const uint32_t entry = tag_of(bitmap_hash(words)) | static_cast<uint32_t>(slot);
    in_slot_order.push_back(entry);
    ++starts_[bucket_of_entry(entry) + 2];
  }
  for (size_t b = 2; b < starts_.size(); ++b)
    starts_[b] = static_cast<uint16_t>(starts_[b] + starts_[b - 1]);
  entries_.resize(in_slot_order.size());
  for (uint32_t entry : in_slot_order) entries_[starts_[bucket_of_entry(entry) + 1]++] = entry;
}

std::span<const uint32_t> GlyphIndex::bucket(uint64_t hash) const {
  const size_t b = bucket_of(hash);
  return {entries_.data() + starts_[b], static_cast<size_t>(starts_[b + 1] - starts_[b])};
}

std::vector<int> GlyphIndex::same_bitmap(int first_slot) const {
  std::vector<int> later;
  const Glyph& glyph = store_[static_cast<size_t>(first_slot)];
  for (uint32_t entry : bucket(bitmap_hash(words_of(glyph)))) {
    const auto slot = static_cast<int>(entry & kSlotBits);
    if (slot > first_slot && store_[static_cast<size_t>(slot)] == glyph) later.push_back(slot);
  }
  return later;
}

int GlyphIndex::find(const Glyph& bitmap) const {
  const Words words = words_of(bitmap);
  if (blank(words)) return -1;
  const uint64_t hash = bitmap_hash(words);
  const uint32_t tag = tag_of(hash);
  for (uint32_t entry : bucket(hash)) {
    const size_t slot = entry & kSlotBits;
    if ((entry & ~kSlotBits) == tag && store_[slot] == bitmap) return static_cast<int>(slot);
  }
  return -1;
}

GlyphRecogniser::GlyphRecogniser(const FontRecords& font) : font_(font) {}
GlyphRecogniser::~GlyphRecogniser() = default;

int GlyphRecogniser::slot_of(const Glyph& bitmap) const {
  // A blank pair never needs the index: a blank screen never builds it.
  if (!font_.loaded) return -1;
  if (!index_) {
    if (blank(words_of(bitmap))) return -1;
    index_ = std::make_unique<GlyphIndex>(font_.glyph_store);
  }
  return index_->find(bitmap);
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

int GlyphRecogniser::slot_read(const DotScreen& dots, const PairRow& row, int column) const {
  const Glyph plain = dots.pair_at(column, row.top);
  const int slot = slot_of(plain);
  if (slot >= 0 || !dots.reversed_under(row, column)) return slot;
  const Glyph reverse = dots.reverse_pair_at(column, row.top);
  return reverse == plain ? -1 : slot_of(reverse);
}

std::string GlyphRecogniser::shown_character(int slot) const {
  if (code_of_slot_.empty()) code_of_slot_ = font_slot_code_table(font_.code_block_table);
  const auto character_at = [&](int s) {
    return s >= kGlyphSlots
               ? std::string()
               : ks_character(sjis_form_to_ks(code_of_slot_[static_cast<size_t>(s)]), ks_);
  };
  std::string character = character_at(slot);
  for (int other : index_->same_bitmap(slot))
    if (character_at(other) != character) return {};
  return character;
}

Utf8Character GlyphRecogniser::character(int slot) const {
  if (character_of_.empty()) character_of_.assign(kGlyphSlots, -1);
  int16_t& entry = character_of_[static_cast<size_t>(slot)];
  if (entry < 0) {
    entry = static_cast<int16_t>(characters_.size());
    characters_.push_back(shown_character(slot));
  }
  return characters_[static_cast<size_t>(entry)];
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
