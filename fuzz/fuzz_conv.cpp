// vokri-conv over any bytes: the reading in every mode and marker style,
// with and without --replace, and the writing back as the oracle of both.
//
// The converter builds its tables from iconv at each run, which costs more
// than a fuzzed text; so the harness builds them once and drives the
// streaming classes as a run does, in blocks of any size (which a whole run
// with its large blocks never cuts a short text into), and now and then
// compares with a whole run.
//
// Input: two bytes of set-up, then the text. The first byte's low two bits
// pick the mode (0: told from the text, then -an, -kw, -ks), the next two
// the marker style (0 and 3: [: :], 1: -o, 2: -jh); bit 5 takes the text as
// UTF-8 to write (--to the mode's form; the told mode writes an), bit 4
// then adds --replace. The second byte is the block size, 1 to 256; bits 6
// and 7 of the first with a block size of 4n also run the whole converter.
//
// What holds:
// - the reading ends 0 or 1 (0 with --replace) and writes UTF-8; what it
//   writes before a bad character is what --replace writes before it;
// - the block size changes nothing, and a whole run gives the same;
// - a text read whole and written back with --to reads again as the same
//   UTF-8;
// - UTF-8 written whole with --to reads back as itself but for its
//   carriage returns (kept in writing, dropped in reading, as DOS text
//   has them), and what is written with --replace reads without a bad
//   character.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "chars/chars.h"
#include "convert/converter.h"
#include "convert/decoder.h"
#include "convert/encoder.h"
#include "convert/piece_detection.h"
#include "convert/tables.h"
#include "convert/text_source.h"
#include "font/font.h"
#include "fuzz/fuzz_support.h"
#include "text/opinion/opinion.h"

namespace {

using namespace vokri::convert;
using vokri::is_valid_utf8;
using vokri::fuzz::fail;

constexpr size_t kWholeBlock = 256 << 10;
constexpr char kReplacement[] = "\xEF\xBF\xBD";

struct Tables {
  ReadingTables reading = make_reading_tables(vokri::builtin_code_block_table());
  WritingTables writing = make_writing_tables(reading);
};

const Tables& tables() {
  static const Tables built;
  return built;
}

// The text as a file descriptor, as the converter reads standard input.
class Input {
 public:
  explicit Input(std::string_view bytes) : fd_(memfd_create("vokri-conv-input", 0)) {
    if (fd_ < 0) fail("memfd_create failed");
    if (write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        lseek(fd_, 0, SEEK_SET) != 0) {
      fail("can't write the input");
    }
  }
  ~Input() { close(fd_); }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

struct Conversion {
  bool ok = false;
  std::string out;
  int16_t mode = vokri::MODE_AUTO;  // the reading's, told or given
};

// One block of held bytes decoded; false at a bad character not replaced.
bool decode_held(Decoder& decoder, TextSource& source, bool replace, std::string& out) {
  static std::vector<char> piece;
  bool final = source.ended();
  size_t at = 0;
  for (;;) {
    size_t left = source.size() - at;
    if (piece.size() < 3 * left + 4) piece.resize(3 * left + 4);
    Decoder::Result r = decoder.decode(source.data() + at, left, final, piece.data());
    out.append(piece.data(), r.written);
    if (r.bad.kind == BadKind::NONE) {
      source.consume(at + r.read);
      return true;
    }
    if (!replace) return false;
    out += kReplacement;
    at += r.bad.at + r.bad.length;
  }
}

Conversion read_text(std::string_view text, int16_t mode, int16_t style, bool replace,
                     size_t block) {
  Input input(text);
  TextSource source(input.fd(), block);
  Conversion c;
  c.mode = mode == vokri::MODE_AUTO ? detect_mode(source) : mode;
  Decoder decoder(tables().reading, c.mode, style);
  for (size_t rounds = 0;; ++rounds) {
    if (source.size() <= Decoder::kLookahead) source.fill();
    if (source.ended() && source.size() == 0) break;
    if (!decode_held(decoder, source, replace, c.out)) return c;
    if (rounds > 4 * text.size() + 64) fail("the reading makes no progress");
  }
  c.ok = !source.failed();
  return c;
}

Conversion write_form(std::string_view utf8, Form form, int16_t style, bool replace, size_t block) {
  Input input(utf8);
  TextSource source(input.fd(), block, false);
  Encoder encoder(tables().reading, tables().writing, form, style, replace);
  Conversion c;
  for (size_t rounds = 0;; ++rounds) {
    if (source.size() <= 4) source.fill();
    bool final = source.ended();
    source.consume(encoder.encode(source, final, c.out));
    if (encoder.problem() || (final && source.size() == 0)) break;
    if (rounds > 4 * utf8.size() + 64) fail("the writing makes no progress");
  }
  encoder.finish(c.out);
  c.ok = !encoder.problem() && !source.failed();
  return c;
}

class StringSink final : public ByteSink {
 public:
  bool write(const char* bytes, size_t size) override {
    text.append(bytes, size);
    return true;
  }
  std::string text;
};

// The whole converter, for comparison.
Conversion run_whole(std::vector<std::string> words, std::string_view bytes) {
  Input input(bytes);
  StringSink sink;
  std::ostringstream err;
  words.push_back("-");
  int code = run_converter(words, sink, err, input.fd());
  if (code != 0 && code != 1) fail("vokri-conv ended with " + std::to_string(code));
  Conversion c;
  c.ok = code == 0;
  c.out = std::move(sink.text);
  return c;
}

void same(const Conversion& a, const Conversion& b, const char* what) {
  if (a.ok != b.ok || a.out != b.out) fail(std::string(what) + " differ");
}

struct Setup {
  int16_t mode;
  int16_t style;
  bool replace;
  bool write_first;
  bool whole_run;
  size_t block;
};

Setup setup_from(uint8_t a, uint8_t b) {
  static const int16_t kModes[] = {vokri::MODE_AUTO, vokri::MODE_AN, vokri::MODE_KW,
                                   vokri::MODE_KS};
  static const int16_t kStyles[] = {0, 1, 2, 0};
  return {kModes[a & 3],
          kStyles[(a >> 2) & 3],
          (a & 0x10) != 0,
          (a & 0x20) != 0,
          (a & 0xC0) == 0xC0 && b % 4 == 3,
          size_t{b} + 1};
}

// Shift_JIS text (the told TEXT mode) has no form of its own; an holds it.
Form form_of(int16_t mode) {
  return mode == vokri::MODE_KW ? Form::KW : mode == vokri::MODE_KS ? Form::KS : Form::AN;
}

int16_t mode_of(Form form) {
  return form == Form::KW ? vokri::MODE_KW : form == Form::KS ? vokri::MODE_KS : vokri::MODE_AN;
}

std::vector<std::string> words(const Setup& s, std::optional<Form> to, bool replace) {
  static const char* const kModeWords[] = {"-an", "", "-kw", "-ks"};
  static const char* const kStyleWords[] = {"", "-o", "-jh"};
  std::vector<std::string> w;
  if (to) {
    w = {"--to", form_name(*to)};
  } else if (s.mode != vokri::MODE_AUTO) {
    w = {kModeWords[s.mode]};
  }
  if (s.style != 0) w.push_back(kStyleWords[s.style]);
  if (replace) w.push_back("--replace");
  return w;
}

// What a whole run reads: with no mode or style word, the second opinion
// overrules the guess where it is clear; a doubtful form, or a text of
// another form (not converted), ends it with 1.
Conversion whole_run_reading(const Setup& s, std::string_view text, const Conversion& guessed) {
  if (s.mode != vokri::MODE_AUTO || s.style != 0) return guessed;
  vokri::FormOpinion o = vokri::second_opinion(text, false);
  if (!o.clear) return {false, guessed.out, guessed.mode};
  if (o.best.form == vokri::TextForm::DOS)
    return read_text(text, o.best.text_mode, o.best.marker_style, false, kWholeBlock);
  bool outside = o.best.form != vokri::TextForm::EMPTY && o.best.form != vokri::TextForm::ASCII;
  return outside ? Conversion{} : guessed;
}

void check_read(const Setup& s, std::string_view text) {
  Conversion read = read_text(text, s.mode, s.style, false, kWholeBlock);
  if (!is_valid_utf8(read.out)) fail("the reading wrote bad UTF-8");
  same(read_text(text, s.mode, s.style, false, s.block), read, "readings in blocks");
  Conversion replaced = read_text(text, s.mode, s.style, true, kWholeBlock);
  if (!replaced.ok) fail("the reading with --replace failed");
  if (!is_valid_utf8(replaced.out)) fail("--replace wrote bad UTF-8");
  if (!replaced.out.starts_with(read.out)) fail("before the bad character, --replace differs");
  same(read_text(text, s.mode, s.style, true, s.block), replaced, "readings in blocks");
  if (s.whole_run)
    same(run_whole(words(s, std::nullopt, false), text), whole_run_reading(s, text, read),
         "whole runs");
  if (!read.ok) return;
  Form form = form_of(read.mode);
  Conversion written = write_form(read.out, form, s.style, false, kWholeBlock);
  if (!written.ok) return;
  Conversion again = read_text(written.out, mode_of(form), s.style, false, kWholeBlock);
  if (!again.ok || again.out != read.out) {
    fail(std::string("read, written --to ") + form_name(form) + " and read again differs");
  }
}

void check_write(const Setup& s, std::string_view utf8) {
  Form form = form_of(s.mode);
  Conversion written = write_form(utf8, form, s.style, s.replace, kWholeBlock);
  same(write_form(utf8, form, s.style, s.replace, s.block), written, "writings in blocks");
  if (s.whole_run) same(run_whole(words(s, form, s.replace), utf8), written, "whole runs");
  if (s.replace && !written.ok) fail("--to --replace failed");
  if (!written.ok) return;
  Conversion back = read_text(written.out, mode_of(form), s.style, false, kWholeBlock);
  if (!back.ok) fail(std::string("written --to ") + form_name(form) + " doesn't read");
  std::string expected(utf8);
  std::erase(expected, '\r');
  if (!s.replace && back.out != expected) {
    fail(std::string("written --to ") + form_name(form) + " reads back otherwise");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Setup setup = setup_from(data[0], data[1]);
  std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  if (setup.write_first) {
    check_write(setup, text);
  } else {
    check_read(setup, text);
  }
  return 0;
}
