#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "text/reading.h"
#include "text/text.h"

namespace vokri {

namespace {

// The first look back from the end, and how far the looks go before the
// whole cut is left to find the rows.
constexpr uint64_t kFirstLook = 4096;
constexpr uint64_t kFarthestLook = uint64_t{1} << 20;
// The end's text is never held larger than this.
constexpr size_t kLargestTail = size_t{4} << 20;
// A file still growing is read this far past its first end.
constexpr size_t kGrowth = size_t{1} << 20;

// Raw bytes [from, to), or from `from` to the end when `to` is 0; none on a
// short read where a length was asked for.
std::optional<std::string> read_raw(TextStore& store, uint64_t from, uint64_t to,
                                    size_t limit = SIZE_MAX) {
  std::string out;
  constexpr size_t kPiece = size_t{1} << 16;
  for (;;) {
    size_t want =
        to != 0 ? static_cast<size_t>(std::min<uint64_t>(kPiece, to - from - out.size())) : kPiece;
    if (want == 0 || out.size() >= limit) return out;
    const size_t before = out.size();
    out.resize(before + want);
    size_t got = store.read_raw(from + before, out.data() + before, want);
    out.resize(before + got);
    if (got < want) {
      if (to != 0) return std::nullopt;
      return out;
    }
  }
}

// What DOS text mode keeps of raw bytes without a Ctrl-Z.
std::string kept_text(std::string raw) {
  bool ended = false;
  auto* p = reinterpret_cast<uint8_t*>(raw.data());
  raw.resize(keep_dos_text(p, raw.size(), ended, [](size_t, size_t) {}));
  return raw;
}

bool holds_text_end(const std::string& raw) { return raw.find('\x1a') != std::string::npos; }

// Only markers change the state; without them it stays off from the start.
bool state_matters(const Text& text) {
  if (text.settings.text_mode != MODE_AN) return false;
  for (const auto& marker : text.records.marker_set) {
    if (marker[0] != '\0') return true;
  }
  return false;
}

// The rows of two cuts from either state, from the first row where they
// meet (the same byte in the same state: from there they are one cut).
std::vector<uint64_t> from_meeting(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i] == b[j]) return {a.begin() + static_cast<std::ptrdiff_t>(i), a.end()};
    if ((a[i] >> 1) <= (b[j] >> 1)) {
      ++i;
    } else {
      ++j;
    }
  }
  return {};
}

// The sure rows of `text` from a line start whose state is not known.
std::vector<uint64_t> sure_rows(const Text& text, const std::string& piece) {
  std::vector<uint64_t> off = cut_piece(text, piece, 0, 0, SIZE_MAX).rows;
  if (!state_matters(text)) return off;
  return from_meeting(off, cut_piece(text, piece, 0, 1, SIZE_MAX).rows);
}

// The rows of `piece` before `known` (an entry the rows after it start
// with) that are sure: a cut from a state that doesn't arrive at `known`
// is not the text's, and two that do are sure from where they meet.
std::vector<uint64_t> sure_rows_before(const Text& text, const std::string& piece, bool at_start,
                                       uint64_t known) {
  const size_t stop = static_cast<size_t>(known >> 1);
  std::vector<std::vector<uint64_t>> arriving;
  const int states = at_start || !state_matters(text) ? 1 : 2;
  for (int16_t state = 0; state < states; ++state) {
    PieceRows cut = cut_piece(text, piece, 0, state, stop);
    const uint64_t end = static_cast<uint64_t>(cut.end) << 1 | (cut.end_hangul_on & 1);
    if (end == known) arriving.push_back(std::move(cut.rows));
  }
  if (arriving.size() == 1) return arriving[0];
  if (arriving.empty()) return {};
  arriving[0].push_back(known);
  arriving[1].push_back(known);
  std::vector<uint64_t> rows = from_meeting(arriving[0], arriving[1]);
  rows.pop_back();
  return rows;
}

}  // namespace

bool start_tail(const Text& text, int32_t rows) {
  RowTable& table = text.records.line_table;
  TextStore& store = *table.store;
  const uint64_t end = store.raw_size();
  if (!store.reads_anywhere() || table.cut_done || end == 0) return false;
  try {
    for (uint64_t look = kFirstLook; look <= kFarthestLook && look < end; look *= 4) {
      const uint64_t from = end - look;
      std::optional<std::string> raw = read_raw(store, from, 0, look + kGrowth);
      if (!raw || holds_text_end(*raw)) return false;
      const size_t feed = raw->find('\n');
      if (feed == std::string::npos) continue;
      auto tail = std::make_unique<TailRows>();
      tail->raw_begin = from + feed + 1;
      tail->text = kept_text(raw->substr(feed + 1));
      tail->rows = sure_rows(text, tail->text);
      if (tail->rows.size() < static_cast<size_t>(std::max(rows, 1))) continue;
      table.tail = std::move(tail);
      return true;
    }
  } catch (const std::bad_alloc&) {
  }
  return false;
}

int32_t extend_tail(const Text& text, int32_t rows) {
  RowTable& table = text.records.line_table;
  TailRows& tail = *table.tail;
  if (tail.rows.empty() || tail.raw_begin == 0) return 0;
  try {
    for (uint64_t look = kFirstLook; look <= kFarthestLook; look *= 4) {
      const uint64_t from = tail.raw_begin > look ? tail.raw_begin - look : 0;
      std::optional<std::string> raw = read_raw(*table.store, from, tail.raw_begin);
      if (!raw || holds_text_end(*raw)) return 0;
      size_t start = 0;
      if (from > 0) {
        const size_t feed = raw->find('\n');
        if (feed == std::string::npos) continue;
        start = feed + 1;
      }
      std::string piece = kept_text(raw->substr(start));
      const size_t shift = piece.size();
      if (shift + tail.text.size() > kLargestTail) return 0;
      piece += tail.text;
      const uint64_t known = tail.rows.front() + (static_cast<uint64_t>(shift) << 1);
      std::vector<uint64_t> gained = sure_rows_before(text, piece, from == 0, known);
      if (gained.size() < static_cast<size_t>(std::max(rows, 1)) && from > 0 &&
          look < kFarthestLook) {
        continue;
      }
      if (gained.empty()) return 0;
      for (uint64_t& entry : tail.rows) entry += static_cast<uint64_t>(shift) << 1;
      tail.rows.insert(tail.rows.begin(), gained.begin(), gained.end());
      tail.text = std::move(piece);
      tail.raw_begin = from + start;
      tail.placed = false;
      return static_cast<int32_t>(gained.size());
    }
  } catch (const std::bad_alloc&) {
  }
  return 0;
}

bool recut_tail(const Text& text, size_t kept, int32_t rows) {
  TailRows& tail = *text.records.line_table.tail;
  try {
    std::vector<uint64_t> cut = sure_rows(text, tail.text);
    if (cut.size() < static_cast<size_t>(std::max(rows, 1)) || (cut.front() >> 1) > kept) {
      return false;
    }
    tail.rows = std::move(cut);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool tail_placed(const Text& text) {
  RowTable& table = text.records.line_table;
  TailRows& tail = *table.tail;
  if (tail.placed || tail.past_the_end) return tail.placed;
  uint64_t raw_start = 0;
  size_t text_start = 0;
  if (tail.raw_begin == 0) {
    tail.placed = true;
  } else if (table.store->block_start_of(tail.raw_begin, raw_start, text_start)) {
    std::optional<std::string> raw = read_raw(*table.store, raw_start, tail.raw_begin);
    if (raw && !holds_text_end(*raw)) {
      tail.text_begin = text_start + kept_text(std::move(*raw)).size();
      tail.placed = true;
    } else {
      tail.past_the_end = true;
    }
  }
  return tail.placed;
}

int32_t join_tail(const Text& text, int32_t row) {
  RowTable& table = text.records.line_table;
  const size_t at = table.tail->text_begin + row_offset(table, row);
  table.tail.reset();
  cut_through_offset(text, at);
  return row_holding(table, at);
}

}  // namespace vokri
