/*
 * Feeds strings of terminal bytes to a KeyDecoder one byte at a time and compares the keys that
 * come out with PC keys, written as a character and a scan code. Two tables hold most of the
 * cases: one for the usual escape sequences, one for kitty's key reports, which have to be
 * switched on first and also move the shift flags. The decoder keeps state between bytes, so each
 * case starts with a new one. The single tests look at that state from outside: what the decoder
 * waits for, what a silence ends, and how typed and pasted text is handed on.
 */
#include "machine/host/terminal/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vokri {
namespace {

// A key as the table writes it: character, scan code.
using Key = std::pair<int, int>;

// Every key the bytes give; with `pause`, the terminal falls silent at the
// end (a lone Esc is only known by the silence after it).
std::vector<Key> decode(const std::string& bytes, bool pause = true, bool utf8 = true) {
  // The decoder is new for each call, so a sequence or paste left open by one case cannot reach
  // the next.
  KeyDecoder decoder(utf8);
  std::vector<Key> keys;
  for (char byte : bytes) {
    auto key = decoder.feed(static_cast<uint8_t>(byte));
    // A paste's characters are no key presses (PastedText below).
    if (key && !key->pasted) keys.push_back({key->character, key->scan});
  }
  if (pause) {
    // A silence gives at most one key: for two Esc bytes in a row the table expects a single Esc.
    // A sequence that was begun but not finished, such as Esc [ 1 ; 5, gives none.
    if (auto key = decoder.silence()) keys.push_back({key->character, key->scan});
  }
  return keys;
}

// An empty list of keys is a check of its own: the bytes must be swallowed whole, with no stray
// character from the middle of a sequence taken for a key press.
struct SequenceCase {
  const char* what;
  std::string bytes;
  std::vector<Key> keys;
};

// Keys that type a character have scan code 0 here, and cursor, editing and function keys have
// character 0. A typed character beyond ASCII is {0, 0}, since this pair has no room for its text.
const Key kEsc{0x1B, 0};
constexpr int kF1 = 0x3B, kUp = 0x48, kDown = 0x50, kLeft = 0x4B, kRight = 0x4D;

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SequenceCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.what; }

class KeySequences : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(KeySequences, DecodeToTheirPcKeysOrNothing) {
  const SequenceCase& c = GetParam();
  EXPECT_EQ(decode(c.bytes), c.keys) << c.what;
}

// Many cases end with an ordinary key to show that the decoder has recovered: after the three
// malformed UTF-8 forms, t must still be t. The X10 mouse report swallows exactly three bytes
// after its M, here a space, q and Esc, so neither q nor the last Esc counts. In the paste with
// controls, Esc [201x does not end the paste, but Esc [201~ does. When adding cases, note that a
// \x escape takes in all hex digits after it, so a byte followed by 0-9 or a-f needs a split
// literal.
INSTANTIATE_TEST_SUITE_P(
    Table, KeySequences,
    ::testing::Values(
        SequenceCase{"lone Esc", "\x1b", {kEsc}}, SequenceCase{"q quits as Esc", "q", {kEsc}},
        SequenceCase{"T stays T", "T", {{'T', 0}}},
        SequenceCase{"DEL is Backspace", "\x7f", {{0x08, 0}}},
        SequenceCase{"Ctrl-C is a character", "\x03", {{0x03, 0}}},
        SequenceCase{"cursor keys, normal mode",
                     "\x1b[A\x1b[B\x1b[C\x1b[D",
                     {{0, kUp}, {0, kDown}, {0, kRight}, {0, kLeft}}},
        SequenceCase{"cursor keys, application mode",
                     "\x1bOA\x1bOB\x1bOC\x1bOD",
                     {{0, kUp}, {0, kDown}, {0, kRight}, {0, kLeft}}},
        SequenceCase{"xterm Home End",
                     "\x1b[H\x1b[F\x1bOH\x1bOF",
                     {{0, 0x47}, {0, 0x4F}, {0, 0x47}, {0, 0x4F}}},
        SequenceCase{"VT220 editing keys",
                     "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~",
                     {{0, 0x47}, {0, 0x52}, {0, 0x53}, {0, 0x4F}, {0, 0x49}, {0, 0x51}}},
        SequenceCase{"rxvt Home End", "\x1b[7~\x1b[8~", {{0, 0x47}, {0, 0x4F}}},
        SequenceCase{
            "xterm F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {{0, kF1}, {0, 0x3C}, {0, 0x3D}, {0, 0x3E}}},
        SequenceCase{"PuTTY F1, F5, F10, F12",
                     "\x1b[11~\x1b[15~\x1b[21~\x1b[24~",
                     {{0, kF1}, {0, 0x3F}, {0, 0x44}, {0, 0x86}}},
        SequenceCase{"Linux console F1 and F5", "\x1b[[A\x1b[[E", {{0, kF1}, {0, 0x3F}}},
        SequenceCase{"PuTTY VT100+ F5 and F10", "\x1bOT\x1bOY", {{0, 0x3F}, {0, 0x44}}},
        SequenceCase{"modifiers dropped",
                     "\x1b[1;5A\x1b[1;2B\x1b[3;5~\x1b[1;2P\x1bO2Q",
                     {{0, kUp}, {0, kDown}, {0, 0x53}, {0, kF1}, {0, 0x3C}}},
        SequenceCase{"rxvt shifted keys",
                     "\x1b[a\x1b[2$\x1b[5^\x1b[11@\x1bOd",
                     {{0, kUp}, {0, 0x52}, {0, 0x49}, {0, kF1}, {0, kLeft}}},
        SequenceCase{"rxvt Alt-Up", "\x1b\x1b[A", {{0, kUp}}},
        SequenceCase{
            "keypad centre and back tab", "\x1b[E\x1b[G\x1b[Z", {{0, 0x4C}, {0, 0x4C}, {0, 0x0F}}},
        SequenceCase{"application keypad", "\x1bOM\x1bOp\x1bOk", {{0x0D, 0}, {'0', 0}, {'+', 0}}},
        SequenceCase{"Alt with a letter", "\x1bq\x1bx", {}},
        SequenceCase{"Alt with a Hangul letter", "\x1b\xed\x95\x9c", {}},
        SequenceCase{"focus reports", "\x1b[I\x1b[O", {}},
        SequenceCase{"unknown numbered keys", "\x1b[29~\x1b[200;5~\x1b[27;5;113~", {}},
        SequenceCase{"cursor position report", "\x1b[12;40R", {}},
        SequenceCase{"kitty key report", "\x1b[113;5u", {}},
        SequenceCase{"SGR mouse report", "\x1b[<0;10;5M\x1b[<0;10;5m", {}},
        SequenceCase{"X10 mouse report with q and Esc in it", "\x1b[M q\x1b", {}},
        SequenceCase{
            "bracketed paste of q, Esc and a sequence", "\x1b[200~aq\x1b\x1b[Bz\x1b[201~", {}},
        SequenceCase{"after a paste, keys again", "\x1b[200~q\x1b[201~t", {{'t', 0}}},
        SequenceCase{"a sequence cut by a control byte", "\x1b[1\x09", {{0x09, 0}}},
        SequenceCase{"an overlong sequence", "\x1b[" + std::string(40, '1') + "~", {}},
        SequenceCase{"numbers past any int",
                     "\x1b[" + std::string(11, '9') + "~\x1b[1;" + std::string(11, '7') + "A",
                     {{0, kUp}}},
        SequenceCase{"a paste with controls and sequences in it",
                     "\x1b[200~a\r\x1b[201x\x1bqb\x1b[201~t",
                     {{'t', 0}}},
        SequenceCase{"unfinished sequence at a pause", "\x1b[1;5", {}},
        SequenceCase{"Esc Esc at a pause", "\x1b\x1b", {kEsc}},
        SequenceCase{"a Hangul character is one key", "\xed\x95\x9cq", {{0, 0}, kEsc}},
        SequenceCase{"a surrogate, an overlong form and one past Unicode are none",
                     "\xed\xa0\x80\xe0\x80\xaf\xf4\x90\x80\x80t",
                     {{'t', 0}}}));

TEST(KeyDecoder, WaitsForWhatIsBegun) {
  KeyDecoder decoder(true);
  EXPECT_EQ(decoder.waiting(), KeyDecoder::Waiting::NOTHING);
  // Esc may be a key or the start of a sequence, so the decoder has to report that it is waiting;
  // a caller can then decide how long a silence to allow.
  decoder.feed(0x1B);
  EXPECT_EQ(decoder.waiting(), KeyDecoder::Waiting::SEQUENCE);
  for (char byte : std::string("[200~")) decoder.feed(static_cast<uint8_t>(byte));
  EXPECT_EQ(decoder.waiting(), KeyDecoder::Waiting::PASTE);
  // A paste whose end never came ends at a long silence; keys count again.
  EXPECT_FALSE(decoder.silence());
  EXPECT_EQ(decoder.waiting(), KeyDecoder::Waiting::NOTHING);
  // Inside a paste this q would come as pasted text with character 0. Getting Esc shows that the
  // paste is really over.
  auto key = decoder.feed('q');
  ASSERT_TRUE(key);
  EXPECT_EQ(key->character, 0x1B);
}

// The same kind of bytes in UTF-8 mode are gathered into one key, as the Hangul case in the table
// shows with three bytes. Here two bytes must give two keys.
TEST(KeyDecoder, BytesBeyondAsciiOutsideUtf8AreKeysOfTheirOwn) {
  EXPECT_EQ(decode("\xb0\xa1", true, false), (std::vector<Key>{{0, 0}, {0, 0}}));
}

TEST(KeyText, TheLineInputGetsTheCharacterTyped) {
  KeyDecoder decoder(true);
  std::vector<PcKey> keys;
  // Nine bytes, of lengths 1, 3, 4 and 1, make four keys.
  for (char byte : std::string("a\xed\x95\x9c\xf0\x9f\x98\x80q")) {
    if (auto key = decoder.feed(static_cast<uint8_t>(byte))) keys.push_back(*key);
  }
  // An ASSERT, because the lines below index the vector and must not run if it is shorter.
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].text, 0u) << "ASCII says it in its character";
  EXPECT_EQ(keys[1].character, 0);
  EXPECT_EQ(keys[1].text, U'한');
  EXPECT_EQ(keys[2].text, U'😀');
  // q quits the pager and is a q at a prompt.
  EXPECT_EQ(keys[3].character, 0x1B);
  EXPECT_EQ(keys[3].text, U'q');
}

}  // namespace
}  // namespace vokri

namespace vokri {
namespace {

// The characters of a paste, for a line prompt: sequences and controls
// inside it dropped, UTF-8 read whole.
TEST(KeyDecoder, PastedText) {
  KeyDecoder decoder(true);
  std::u32string text;
  for (char byte : std::string("\x1b[200~a q\r\n\x1b[1;5A\xed\x95\x9c!\x1b[201~z")) {
    if (auto key = decoder.feed(static_cast<uint8_t>(byte))) {
      if (key->pasted) {
        EXPECT_EQ(key->character, 0) << "no key press";
        text += key->text;
      } else {
        // The bar marks a key press, so the expected string shows where the paste ends: the z
        // after Esc [201~ arrives as "|z", while everything before it is pasted text.
        text += U'|';
        text += key->character;
      }
    }
  }
  EXPECT_EQ(text, U"a q한!|z");
}

// The shift flags are compared once, after the last byte, so a case for a passing state has to end
// in that state.
struct ReportCase {
  const char* what;
  std::string bytes;
  std::vector<Key> keys;
  uint8_t shift_after;  // INT 16h 02h's bits
};

void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.what; }

class KeyReports : public ::testing::TestWithParam<ReportCase> {};

// kitty's reports give the keys the usual bytes give, Shift on its own sets
// the shift flags, and releases are no keys.
TEST_P(KeyReports, GiveTheKeysAndTheShiftFlags) {
  const ReportCase& c = GetParam();
  KeyDecoder decoder(true);
  // Without this call a report is an unknown sequence and gives neither keys nor flags, as the
  // last test checks.
  decoder.set_key_reports(true);
  std::vector<Key> keys;
  for (char byte : c.bytes) {
    // No silence follows the bytes here, so a lone Esc at the end of a case would give no key; the
    // Esc keys in this table come from complete reports.
    auto key = decoder.feed(static_cast<uint8_t>(byte));
    if (key) keys.push_back({key->character, key->scan});
  }
  EXPECT_EQ(keys, c.keys) << c.what;
  EXPECT_EQ(decoder.shift_flags(), c.shift_after) << c.what;
}

// The second number is 1 plus the modifier bits: 2 is Shift, 3 Alt, 5 Ctrl, 9 Super. After a colon
// comes the event, where 2 is a repeat and 3 a release. So 57441;2:3 lets left Shift go, and with
// right Shift still down the flags are 0x01. A report with modifier 1, as for j, clears flags
// whose release was never seen. Capital T has four reports but three keys, the fourth being a
// release. The text 54620 is U+D55C, a Hangul syllable, which gives {0, 0}.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyReports,
    ::testing::Values(
        ReportCase{"left Shift down", "\x1b[57441;2u", {}, 0x02},
        ReportCase{"right Shift down", "\x1b[57447;2u", {}, 0x01},
        ReportCase{"both down, left up", "\x1b[57441;2u\x1b[57447;2u\x1b[57441;2:3u", {}, 0x01},
        ReportCase{"down and up", "\x1b[57441;2u\x1b[57441;1:3u", {}, 0},
        ReportCase{"a key without Shift after a release unseen",
                   "\x1b[57441;2u\x1b[106;1u",
                   {{'j', 0}},
                   0},
        ReportCase{"focus lost with Shift down", "\x1b[57441;2u\x1b[O", {}, 0},
        ReportCase{"capital T by its text, its shifted key, or by Shift alone",
                   "\x1b[57441;2u\x1b[116;2;84u\x1b[116:84;2u\x1b[116;2u\x1b[116;2:3u",
                   {{'T', 0}, {'T', 0}, {'T', 0}},
                   0x02},
        ReportCase{"q, Esc, Enter, Tab, Backspace, back tab",
                   "\x1b[113u\x1b[27u\x1b[13u\x1b[9u\x1b[127u\x1b[9;2u",
                   {kEsc, kEsc, {0x0D, 0}, {'\t', 0}, {0x08, 0}, {0, 0x0F}},
                   0},
        ReportCase{"Ctrl-C, Ctrl-Z, Ctrl-L, Ctrl-[, Ctrl-C in another layout as their bytes",
                   "\x1b[99;5u\x1b[122;5u\x1b[108;5u\x1b[91;5u\x1b[1089::99;5u",
                   {{0x03, 0}, {0x1A, 0}, {0x0C, 0}, kEsc, {0x03, 0}},
                   0},
        ReportCase{"presses and repeats of the usual sequences, releases none",
                   "\x1b[1;1:1B\x1b[1;1:2B\x1b[1;1:3B\x1b[6;1:1~\x1b[6;1:3~\x1b[1;1:1P\x1b[1;1:3P",
                   {{0, kDown}, {0, kDown}, {0, 0x51}, {0, kF1}},
                   0},
        ReportCase{"keypad and other keys that type nothing",
                   "\x1b[57400u\x1b[57422u\x1b[57414u\x1b[57376u\x1b[57358u\x1b[57442;5u",
                   {{'1', 0}, {0, 0x51}, {0x0D, 0}},
                   0},
        ReportCase{"Alt and Super with a key are swallowed", "\x1b[120;3u\x1b[120;9u", {}, 0},
        ReportCase{"a Hangul syllable by its text", "\x1b[4370;1;54620u", {{0, 0}}, 0},
        ReportCase{"the protocol's answer and a device report", "\x1b[?31u\x1b[?62;22c", {}, 0},
        ReportCase{"numbers past any int", "\x1b[99999999999;99999999999u", {}, 0}));

TEST(KeyDecoder, TellsTheProtocolsAnswerOnce) {
  KeyDecoder decoder(true);
  for (char byte : std::string("\x1b[?0u")) decoder.feed(static_cast<uint8_t>(byte));
  EXPECT_TRUE(decoder.take_protocol_answer());
  // Taking the answer clears it, so a second call must find nothing.
  EXPECT_FALSE(decoder.take_protocol_answer());
  // Without reports asked for, a report is an unknown sequence.
  std::optional<PcKey> key;
  // After the loop, key holds what the last byte gave, the u that closes the Ctrl-C report. With
  // reports on, the same bytes would give 0x03 and leave left Shift's flag to be cleared by the
  // second report.
  for (char byte : std::string("\x1b[57441;2u\x1b[99;5u"))
    key = decoder.feed(static_cast<uint8_t>(byte));
  EXPECT_FALSE(key);
  EXPECT_EQ(decoder.shift_flags(), 0);
}

}  // namespace
}  // namespace vokri
