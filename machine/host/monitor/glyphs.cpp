#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "machine/host/monitor/monitor.h"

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

bool cell_inked(const Pc& pc, int row, int column) {
  const uint8_t background = pc.cell(row, column).attribute >> 4 & 0x07;
  const int top = row * pc.cell_height();
  for (int y = top; y < top + pc.cell_height(); ++y) {
    const std::array<uint8_t, 4> planes = pc.scan_bytes(column, y);
    if (pc.config().palmtop) {
      // Its pixels are 0 or 15: only a black background can be blank.
      if (background != 0 || planes[0] != 0) return true;
      continue;
    }
    for (size_t p = 0; p < planes.size(); ++p)
      if (planes[p] != ((background >> p) & 1 ? 0xFF : 0x00)) return true;
  }
  return false;
}

DotScreen::DotScreen(const Pc& pc)
    : byte_columns(pc.columns()),
      height(pc.pixel_height()),
      bytes(static_cast<size_t>(byte_columns) * static_cast<size_t>(height)) {}

namespace {

// Whole groups of sixteen offsets: the span's buffers are padded to them.
constexpr size_t kGroup = 16;
size_t padded(size_t count) { return (count + kGroup - 1) / kGroup * kGroup; }

// A colour's four plane bytes, plane 0 first.
constexpr auto kPlaneBytes = [] {
  std::array<std::array<uint8_t, 4>, 16> bytes{};
  for (size_t colour = 0; colour < bytes.size(); ++colour)
    for (size_t p = 0; p < 4; ++p) bytes[colour][p] = (colour >> p) & 1 ? 0xFF : 0x00;
  return bytes;
}();

// The dots of `count` offsets (four plane bytes each) into `dots`, and the
// plane bits that differ from the background's gathered into `differs`: a
// dot is one of colour 15, set in all four planes.
void combine_planes(const uint8_t* in, const uint8_t* background, size_t count, uint8_t* dots,
                    uint8_t* differs) {
#if defined(__SSE2__)
  const __m128i low_byte = _mm_set1_epi32(0xFF);
  // Four offsets: their dots in the low byte of each lane.
  auto lanes = [&](size_t at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(background + at));
    auto* gathered = reinterpret_cast<__m128i*>(differs + at);
    _mm_storeu_si128(gathered, _mm_or_si128(_mm_loadu_si128(gathered), _mm_xor_si128(v, b)));
    __m128i all = _mm_and_si128(v, _mm_srli_epi32(v, 8));
    all = _mm_and_si128(all, _mm_srli_epi32(all, 16));
    return _mm_and_si128(all, low_byte);
  };
  for (size_t i = 0; i < count; i += kGroup) {
    const size_t at = 4 * i;
    const __m128i low = _mm_packs_epi32(lanes(at), lanes(at + 16));
    const __m128i high = _mm_packs_epi32(lanes(at + 32), lanes(at + 48));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dots + i), _mm_packus_epi16(low, high));
  }
#else
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* b = in + 4 * i;
    dots[i] = b[0] & b[1] & b[2] & b[3];
    for (size_t p = 0; p < 4; ++p) differs[4 * i + p] |= b[p] ^ background[4 * i + p];
  }
#endif
}

}  // namespace

// What differs from the background is told per cell once the row is read.
void DotScreen::combine_line(size_t count, bool palmtop) {
  const uint8_t* in = offsets_.data();
  if (palmtop) {
    for (size_t i = 0; i < count; ++i) {
      line_dots_[i] = in[4 * i];
      differs_[4 * i] |= in[4 * i];
    }
    return;
  }
  combine_planes(in, background_.data(), count, line_dots_.data(), differs_.data());
}

// The whole span between the first and the last cell is read a scan line
// at a time, and only the cells asked for are kept.
void DotScreen::read_cells(const Pc& pc, int row, const std::vector<int>& columns, uint8_t* inked) {
  if (columns.empty()) return;
  const int first = columns.front();
  const auto count = static_cast<size_t>(columns.back() - first + 1);
  const bool palmtop = pc.config().palmtop;
  offsets_.resize(4 * padded(count));
  background_.resize(4 * padded(count));
  line_dots_.resize(padded(count));
  differs_.assign(4 * padded(count), 0);
  const Cell* cells = pc.row_cells(row);
  for (int column : columns) {
    const uint8_t background = cells[column].attribute >> 4 & 0x07;
    const auto at = static_cast<size_t>(column - first);
    std::memcpy(&background_[4 * at], kPlaneBytes[background].data(), 4);
    // Its pixels are 0 or 15: only a black background can be blank.
    if (palmtop) differs_[4 * at] = background != 0;
  }
  const int top = row * pc.cell_height();
  for (int y = top; y < top + pc.cell_height(); ++y) {
    pc.scan_line_offsets(y, first, static_cast<int>(count), offsets_.data());
    combine_line(count, palmtop);
    uint8_t* dots = &bytes[static_cast<size_t>(y) * static_cast<size_t>(byte_columns) +
                           static_cast<size_t>(first)];
    if (columns.size() == count) {
      std::memcpy(dots, line_dots_.data(), count);
    } else {
      for (int column : columns)
        dots[column - first] = line_dots_[static_cast<size_t>(column - first)];
    }
  }
  for (int column : columns) {
    const uint8_t* d = &differs_[4 * static_cast<size_t>(column - first)];
    inked[column] = (d[0] | d[1] | d[2] | d[3]) != 0;
  }
}

// A row word is its two bytes as they lie, read as one on a little-endian
// machine.
Glyph DotScreen::pair_at(int column, int top) const {
  Glyph bitmap{};
  const int lines = std::min(16, height - top);
  const uint8_t* at = bytes.data() + static_cast<size_t>(top) * static_cast<size_t>(byte_columns) +
                      static_cast<size_t>(column);
  for (int line = 0; line < lines; ++line, at += byte_columns) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&bitmap[static_cast<size_t>(line)], at, sizeof(uint16_t));
    } else {
      bitmap[static_cast<size_t>(line)] = static_cast<uint16_t>(at[0] | at[1] << 8);
    }
  }
  return bitmap;
}

GlyphRecogniser::GlyphRecogniser(const FontRecords& font) : font_(font) {}
GlyphRecogniser::~GlyphRecogniser() = default;

int GlyphRecogniser::slot_of(const Glyph& bitmap) const {
  // A blank pair never needs the index: a blank screen never builds it.
  if (!font_.loaded || blank(words_of(bitmap))) return -1;
  if (!index_) index_ = std::make_unique<GlyphIndex>(font_.glyph_store);
  return index_->find(bitmap);
}

std::string GlyphRecogniser::shown_character(int slot) const {
  std::string character = slot_character(font_, slot, ks_);
  for (int other : index_->same_bitmap(slot))
    if (slot_character(font_, other, ks_) != character) return {};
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
        row, pc.columns(), [&](int column) { return slot_of(dots.pair_at(column, top)); }, found);
  }
  return found;
}

}  // namespace vokri
