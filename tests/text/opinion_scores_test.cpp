// The readings scored in one go against each reading scored alone, and the
// cost tables against the rules they are worked out from.
#include <gtest/gtest.h>
#include <iconv.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "text/opinion/costs.h"
#include "text/opinion/sample.h"
#include "text/opinion/score.h"

namespace vokri::opinion {
namespace {

// Binary mode keeps line ends and control bytes as stored. A file that can't be opened gives an
// empty string.
std::string file(const std::string& name) {
  std::ifstream in(std::string(VOKRI_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string converted(const std::string& utf8, const char* to) {
  iconv_t cd = iconv_open(to, "UTF-8");
  std::string out(utf8.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  // iconv takes the input as char** though it does not change it, hence the const_cast. It moves
  // both pointers forward and counts left and room down, so the buffer's size less room is the
  // number of bytes written.
  char* put = out.data();
  size_t left = utf8.size(), room = out.size();
  iconv(cd, &in, &left, &put, &room);
  iconv_close(cd);
  out.resize(out.size() - room);
  return out;
}

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The forms a shelf holds, each alone and run together.
std::vector<std::string> shelf_texts() {
  std::vector<std::string> texts;
  const char* names[] = {"an-markers.txt", "an-brackets.txt", "an-braces.txt",
                         "ks-euc.txt",     "kw-codes.txt",    "sjis-text.txt"};
  std::string all;
  for (const char* name : names) {
    std::string dos = file(name), utf8 = file(std::string("utf8/") + name);
    texts.insert(texts.end(), {dos, utf8, repeated(dos, 40)});
    all += dos;
  }
  std::string korean = file("utf8/ks-euc.txt");
  texts.push_back(all);
  // The first syllable is in CP949 but not in KS X 1001, so this text holds a pair that plain
  // EUC-KR lacks.
  texts.push_back(converted("똠방각하는 소설의 제목입니다.\n" + korean, "CP949"));
  texts.push_back(converted(korean, "JOHAB"));
  texts.push_back(repeated(file("sjis-text.txt"), 8) + file("an-brackets.txt"));
  texts.push_back(repeated("-------- header --------\n", 30) + file("ks-euc.txt"));
  texts.push_back("\x88\x9f\n");
  return texts;
}

// Bytes of every kind the readings tell apart: markers whole and cut,
// pairs of each form, lone leads, line ends, controls.
std::string random_text(std::mt19937& rng, size_t length) {
  static const std::vector<std::string> pieces = {
      "a",         " ",    "\n",   "\r",       std::string(1, '\0'),
      "\x1b",      "\x1a", "[",    "]",        ":",
      "{",         "}",    "[:",   ":]",       "\x81\x6d:",
      ":\x81\x6e", "\x81", "\x6d", "\x6e",     "\x80",
      "\xa0",      "\xff", "\xfd", "\xc6\x41", "\x85",
      "\xa1",      "\xdf", "\xe0", "\xfc",     "@",
      "~",         "1"};
  std::uniform_int_distribution<int> piece(0, static_cast<int>(pieces.size()) - 1);
  std::uniform_int_distribution<int> byte(0x80, 0xFF), kind(0, 3);
  std::string text;
  // Whole pieces are added, so the text may run past length by up to two bytes, and length 0 gives
  // an empty text.
  while (text.size() < length) {
    switch (kind(rng)) {
      case 0:
        text += pieces[static_cast<size_t>(piece(rng))];
        break;
      case 1:  // a pair with a high trail: EUC, Shift_JIS, Johab, CP949 alike
        text += static_cast<char>(byte(rng));
        text += static_cast<char>(byte(rng));
        break;
      case 2:  // a pair with a low trail
        text += static_cast<char>(byte(rng));
        text += static_cast<char>(0x40 + byte(rng) % 0x40);
        break;
      default:
        text += static_cast<char>(byte(rng));
    }
  }
  return text;
}

void expect_same(const Score& fast, const Score& alone, const std::string& what) {
  EXPECT_EQ(fast.cost, alone.cost) << what;
  EXPECT_EQ(fast.bad, alone.bad) << what;
  EXPECT_EQ(fast.hangul_stretches, alone.hangul_stretches) << what;
  EXPECT_EQ(fast.cp949_only, alone.cp949_only) << what;
  EXPECT_EQ(fast.markers_met, alone.markers_met) << what;
}

void expect_scores_alike(const std::string& text, bool cut, const std::string& what) {
  // One call scores all the readings together; the loop then scores each alone with the same cut,
  // and a mismatch is reported with its text, reading and cut.
  Scores all = score_readings(text, cut);
  for (int id = 0; id < READINGS; ++id) {
    auto reading = static_cast<ReadingId>(id);
    expect_same(all.of[id], score_reading(reading, text, cut),
                what + " reading " + std::to_string(id) + (cut ? " cut" : ""));
  }
}

TEST(OpinionScores, AllAtOnceAsEachAlone) {
  std::mt19937 rng(27);
  std::vector<std::string> texts = shelf_texts();
  // Every sample cut at every few bytes, so that pairs and markers break.
  const size_t shelf = texts.size();
  // The bound is the old size because the loop itself lengthens texts. end goes 1, 8, 15 and so
  // on; end 8 takes eight bytes from offset 2. The offset is never above end, which is less than
  // the size, so substr does not throw.
  for (size_t t = 0; t < shelf; ++t)
    for (size_t end = 1; end < texts[t].size() && end < 400; end += 7)
      texts.push_back(texts[t].substr(end % 3, end));
  // Every fifth text aims at 2000 bytes; the others at 0 to 96, and n = 97 gives an empty one.
  for (int n = 0; n < 3000; ++n)
    texts.push_back(random_text(rng, static_cast<size_t>(n % 5 == 0 ? 2000 : n % 97)));
  for (size_t t = 0; t < texts.size(); ++t)
    for (bool cut : {false, true}) expect_scores_alike(texts[t], cut, "text " + std::to_string(t));
}

TEST(OpinionScores, CostTablesAsTheRulesSay) {
  // The code counter has 32 bits, as a 16-bit one would wrap from FFFF to 0 and the loop would not
  // end.
  for (int table = 0; table < COST_TABLES; ++table)
    for (uint32_t code = 0; code < 0x10000; ++code) {
      auto t = static_cast<CostTable>(table);
      auto c = static_cast<uint16_t>(code);
      ASSERT_EQ(pair_cost(t, c), cost_by_rules(t, c)) << "table " << table << " code " << code;
    }
}

size_t stray_controls_by_bytes(const std::string& bytes) {
  size_t controls = 0;
  for (char c : bytes) {
    // Where char is signed, A1 is -95 and would pass as below 20h; the cast makes it 161.
    auto b = static_cast<uint8_t>(c);
    controls += b < 0x20 && !(b >= 0x09 && b <= 0x0D) && b != 0x1A && b != 0x1B;
  }
  return controls;
}

TEST(OpinionScores, StrayControlsCountedByWordsAsByBytes) {
  // Each byte alone in a line of letters and high bytes, at each place.
  for (int b = 0; b < 256; ++b)
    for (size_t at = 0; at < 19; ++at) {
      // Eight letters, three high bytes and eight letters make 19 bytes, so for a counter that
      // takes eight at a time each value lands both in whole words and in the three left over. The
      // line has no control of its own, so the count is 0 or 1.
      std::string bytes = "abcdefgh\xa1\xfe\x80ijklmnop";
      bytes[at] = static_cast<char>(b);
      EXPECT_EQ(stray_controls(bytes), stray_controls_by_bytes(bytes)) << b << " at " << at;
    }
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> byte(0, 0xFF);
  for (size_t length = 0; length < 200; ++length) {
    std::string bytes;
    // Each third byte, from the first, is forced below 20h and the others take any value, so
    // controls are frequent and sit at changing places in a word.
    for (size_t i = 0; i < length; ++i)
      bytes += static_cast<char>(byte(rng) % (i % 3 ? 0x100 : 0x20));
    EXPECT_EQ(stray_controls(bytes), stray_controls_by_bytes(bytes)) << length;
  }
}

}  // namespace
}  // namespace vokri::opinion
