/*
 * Takes one input from opening to closing and hands back its outcome and messages instead of
 * printing them. With a target form chosen, the UTF-8 input is encoded into it; otherwise the
 * reading is decided first, from the start of the text, and then the whole text is decoded, unless
 * it is clearly not a DOS text. On that second path a survey decodes too, but only counts and
 * writes no text. Converted bytes go to the shared Output, whose sink is set to the job's own
 * file, if it has one, before the first of them. FileRun carries the counters that the messages
 * and the survey line need.
 */
#include "convert/file_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "convert/decoder.h"
#include "convert/piece_detection.h"
#include "convert/text_source.h"
#include "convert/written_file.h"

namespace vokri::convert {

namespace {

constexpr size_t kInputBlock = 256 << 10;
constexpr char kReplacement[] = "\xEF\xBF\xBD";

std::string hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*x", digits, value);
  return text;
}

// `p` points at the bad character's first byte. The second is read only for the kinds that have
// two; a lead without its trail may be the last byte of the text.
std::string describe(const BadCharacter& bad, const uint8_t* p) {
  switch (bad.kind) {
    case BadKind::PAIR:
      return "invalid pair " + hex(p[0], 2) + " " + hex(p[1], 2);
    case BadKind::LEAD_WITHOUT_TRAIL:
      return "lead byte " + hex(p[0], 2) + " without its trail";
    case BadKind::CODE_OUTSIDE_TABLE:
      return "Hangul code " + hex(static_cast<unsigned>(p[0] << 8 | p[1]), 4) +
             " outside the code block table";
    default:
      return "invalid byte " + hex(p[0], 2);
  }
}

struct FileRun {
  const ConvertOptions& options;
  const std::string& name;
  Output& out;
  std::ostream& err;
  // Set for a survey as well, so that it counts every bad character instead of stopping at the
  // first.
  bool replace;
  uint64_t replaced = 0;
  uint64_t lines = 0;
};

void report_replaced(const FileRun& run) {
  if (run.replaced > 0 && !run.options.survey)
    run.err << run.name << ": " << run.replaced << " bad character"
            << (run.replaced == 1 ? "" : "s") << " replaced\n";
}

bool report_read_error(const FileRun& run, const TextSource& source) {
  if (source.failed())
    run.err << "vokri-conv: " << run.name << ": " << std::strerror(source.error()) << "\n";
  return !source.failed();
}

// A last line without its line feed counts too.
void count_lines(FileRun& run, const TextSource& source, bool ended_with_feed) {
  // The source is used up here, so line_of(0) is the line after the last feed. "a\nb" gives 2 - 1
  // + 1 = 2 lines, "a\nb\n" gives 3 - 1 + 0 = 2.
  run.lines = source.line_of(0) - 1 + (ended_with_feed ? 0 : 1);
}

bool read_text(FileRun& run, const ReadingTables& tables, TextSource& source, int16_t mode,
               int16_t style) {
  Decoder decoder(tables, mode, style);
  bool feed_last = true;
  for (;;) {
    // Short of the end, decode leaves the last kLookahead bytes unread; with no more than that
    // held, it would make no progress.
    if (source.size() <= Decoder::kLookahead) source.fill();
    bool final = source.ended();
    if (final && source.size() == 0) break;
    // Bad characters replaced move `at` on within the bytes held.
    size_t at = 0;
    for (;;) {
      size_t left = source.size() - at;
      char* o = run.out.reserve(3 * left);
      Decoder::Result r = decoder.decode(source.data() + at, left, final, o);
      if (!run.options.survey) run.out.commit(r.written);
      if (r.bad.kind == BadKind::NONE) {
        at += r.read;
        break;
      }
      if (!run.replace) {
        // decode counts from `at`, while line_of and offset_of count from the first byte held, so
        // the two are added.
        const size_t bad_at = at + r.bad.at;
        run.err << run.name << ":" << source.line_of(bad_at) << ": "
                << describe(r.bad, source.data() + bad_at) << " at offset "
                << source.offset_of(bad_at) << "\n";
        return false;
      }
      if (!run.options.survey) run.out.append(kReplacement, 3);
      ++run.replaced;
      at += r.bad.at + r.bad.length;
    }
    // Looked at before consume drops the bytes; a round that read nothing leaves the earlier
    // answer.
    if (at > 0) feed_last = source.data()[at - 1] == '\n';
    source.consume(at);
  }
  count_lines(run, source, feed_last);
  report_replaced(run);
  return report_read_error(run, source);
}

bool write_form(FileRun& run, const ReadingTables& reading, const WritingTables& writing, int fd) {
  TextSource source(fd, kInputBlock, false);
  const ConvertOptions& o = run.options;
  if (o.verbose)
    run.err << run.name << ": UTF-8 to "
            << (*o.to == Form::AN   ? "an"
                : *o.to == Form::KW ? "kw"
                                    : "ks")
            << ", marker style " << o.marker_style << "\n";
  Encoder encoder(reading, writing, *o.to, o.marker_style, o.replace);
  std::string bytes;
  for (;;) {
    // A UTF-8 sequence takes at most four bytes, so an incomplete one left by encode is always
    // short enough to bring the next block in.
    if (source.size() <= 4) source.fill();
    bool final = source.ended();
    source.consume(encoder.encode(source, final, bytes));
    if (encoder.problem() || (final && source.size() == 0)) break;
    if (bytes.size() >= Output::kBlock) {
      run.out.append(bytes.data(), bytes.size());
      bytes.clear();
    }
  }
  // Runs after a problem too: an open stretch gets its off-marker, and the characters held from
  // before the problem are written.
  encoder.finish(bytes);
  run.out.append(bytes.data(), bytes.size());
  if (const auto& problem = encoder.problem()) {
    run.err << run.name << ":" << problem->line << ": " << problem->what << " at offset "
            << problem->offset << "\n";
    return false;
  }
  run.replaced = encoder.replaced();
  report_replaced(run);
  return report_read_error(run, source);
}

// `guess` is kept beside `mode` because the messages tell both what the viewer would do and what
// is done here. No opinion is formed when a mode or style word was given.
struct Decision {
  int16_t guess = MODE_KW;  // the viewer's
  int16_t mode = MODE_KW;
  int16_t style = 0;
  std::optional<FormOpinion> opinion;
};

// The start of the text as stored: a regular file's own bytes, read again
// from its start; from a pipe, what DOS text mode gave.
std::string head_of(int fd, TextSource& source, bool& cut) {
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    std::string head(kOpinionSample, '\0');
    ssize_t got;
    do {
      // pread leaves the descriptor's position alone, so `source` goes on from where it was.
      got = ::pread(fd, head.data(), head.size(), 0);
    } while (got < 0 && errno == EINTR);
    if (got >= 0) {
      head.resize(static_cast<size_t>(got));
      cut = st.st_size > got;
      return head;
    }
  }
  // The bytes are filled in but not consumed, so read_text still gets them. A failed pread ends up
  // here too.
  while (source.size() < kOpinionSample && source.fill()) {
  }
  cut = !source.ended();
  return std::string(reinterpret_cast<const char*>(source.data()),
                     std::min(source.size(), kOpinionSample));
}

// A mode word chooses, and so does a style word; else the second opinion,
// where it is clear, overrules the viewer's guess.
Decision decide(const ConvertOptions& o, TextSource& source, int fd) {
  Decision d;
  d.guess = o.text_mode != MODE_AUTO ? o.text_mode : detect_mode(source);
  d.mode = d.guess;
  d.style = o.marker_style;
  if (o.text_mode != MODE_AUTO || o.style_chosen) return d;
  bool cut = false;
  std::string head = head_of(fd, source, cut);
  d.opinion = second_opinion(head, cut);
  const Reading& best = d.opinion->best;
  // A doubtful opinion, or a clear one for a form other than DOS, leaves the viewer's guess
  // standing.
  if (d.opinion->clear && best.form == TextForm::DOS) {
    d.mode = best.text_mode;
    d.style = best.marker_style;
  }
  return d;
}

bool is_outside_form(TextForm form) {
  return form == TextForm::UTF8 || form == TextForm::CP949 || form == TextForm::JOHAB ||
         form == TextForm::BINARY;
}

std::string vokri_words(const std::string& words) {
  return words.empty() ? "vokri" : "vokri " + words;
}

// The command that shows `r` in vokri, or what else reads it.
std::string how_to_read(const FormOpinion& o, const Reading& r, int16_t guess) {
  if (r.form == TextForm::UTF8) return "it is UTF-8 already";
  if (r.form != TextForm::DOS) return outside_reader(r.form);
  // Without markers_met[0], the plain command is enough if the viewer's guess is MODE_AN; any
  // other guess needs the -an word.
  if (r.text_mode == MODE_TEXT)
    return o.markers_met[0] ? "vokri, then F1 until TEXT"
                            : vokri_words(guess == MODE_AN ? "" : "-an");
  return vokri_words(option_words(r, guess));
}

void tell_decision(const std::string& name, const Decision& d, const ConvertOptions& options,
                   std::ostream& err) {
  if (options.verbose)
    err << name << ": " << mode_name(d.guess)
        << (options.text_mode == MODE_AUTO ? " (detected)" : "") << ", marker style "
        << options.marker_style << "\n";
  if (!d.opinion) return;
  const FormOpinion& o = *d.opinion;
  const Reading& best = o.best;
  // A clear DOS reading that shows alike under the viewer's guess is passed over in silence unless
  // verbose is set.
  if (o.clear && is_outside_form(best.form)) {
    err << name << ": not a DOS text (" << form_word(best) << "): nothing converted";
    std::string reader = how_to_read(o, best, d.guess);
    if (best.form == TextForm::UTF8)
      err << "; " << reader;
    else if (!reader.empty())
      err << "; " << reader << " reads it";
    err << "\n";
  } else if (!o.clear) {
    // If the best reading shows like the guess, naming it would tell the user nothing, so the
    // runner-up is named.
    const Reading& other = shows_alike(o, d.guess, 0) ? o.runner_up : best;
    err << name << ": doubtful: read as " << reading_name({TextForm::DOS, d.guess, 0})
        << ", vokri's guess; it may be " << reading_name(other) << " ("
        << how_to_read(o, other, d.guess) << ")\n";
  } else if (options.verbose || !shows_alike(o, d.guess, 0)) {
    err << name << ": read as " << reading_name(best) << " (" << how_to_read(o, best, d.guess)
        << ")\n";
  }
}

// A doubtful text is still read, by the guess; the outcome only marks it. An outside form stops
// the conversion only when the opinion is clear.
Outcome outcome_of(const Decision& d) {
  if (!d.opinion) return Outcome::CONVERTED;
  if (!d.opinion->clear) return Outcome::DOUBTFUL;
  return is_outside_form(d.opinion->best.form) ? Outcome::NOT_DOS : Outcome::CONVERTED;
}

std::string json_string(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    auto b = static_cast<uint8_t>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", b);
      out += code;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

struct SurveyFacts {
  uint64_t size = 0;
  uint64_t lines = 0;
  uint64_t bad = 0;
  bool counted = false;  // lines and bad are known (a text vokri reads)
};

std::string survey_line(const std::string& name, const Decision& d, const SurveyFacts& f,
                        bool json) {
  FormOpinion o = d.opinion.value_or(FormOpinion{});
  // With a mode or style word there is no second opinion, so the reading decided on takes the
  // place of `best`.
  if (!d.opinion) o.best = {TextForm::DOS, d.mode, d.style};
  const Reading& r = o.best;
  std::string sure = o.clear ? "clear" : "doubtful";
  std::string words = how_to_read(o, r, d.guess);
  // A doubtful text is read by the viewer's guess, so the command given is the one for that guess,
  // not for `best`.
  if (!o.clear) words = how_to_read(o, {TextForm::DOS, d.guess, 0}, d.guess);
  std::ostringstream line;
  if (json) {
    line << "{\"path\":" << json_string(name) << ",\"form\":\"" << form_word(r) << "\""
         << ",\"reading\":" << json_string(reading_name(r));
    if (r.form == TextForm::DOS && r.text_mode == MODE_AN)
      line << ",\"marker_style\":" << r.marker_style;
    line << ",\"sure\":\"" << sure << "\",\"margin_bits\":" << o.margin_bits << ",\"guess\":\""
         << mode_name(d.guess) << "\",\"size\":" << f.size;
    if (f.counted) line << ",\"lines\":" << f.lines << ",\"bad\":" << f.bad;
    line << ",\"read_with\":" << json_string(words) << "}\n";
    return line.str();
  }
  line << name << ": " << reading_name(r) << ", " << sure;
  if (o.margin_bits > 0) line << " (" << o.margin_bits << " bits)";
  line << ", " << f.size << " bytes";
  if (f.counted)
    line << ", " << f.lines << (f.lines == 1 ? " line, " : " lines, ") << f.bad << " bad";
  if (!words.empty()) line << ", " << words;
  return line.str() + "\n";
}

uint64_t size_of(int fd, uint64_t read_so_far) {
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return static_cast<uint64_t>(st.st_size);
  return read_so_far;
}

// Device and inode together identify a file, whatever path or link led to it.
bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// `fd` below 0 means no input; `is_stdin` keeps the descriptor the caller lent from being closed.
struct Opened {
  int fd = -1;
  bool is_stdin = false;
};

// The input, refused when it is the output (it would read what it writes).
Opened open_input(const RunContext& c, const FileJob& job, std::ostream& err) {
  Opened in;
  in.is_stdin = job.input == "-";
  in.fd = in.is_stdin ? c.standard_input : ::open(job.input.c_str(), O_RDONLY | O_CLOEXEC);
  if (in.fd < 0) {
    err << "vokri-conv: " << job.input << ": " << std::strerror(errno) << "\n";
    return in;
  }
  struct stat st {};
  if (fstat(in.fd, &st) != 0) return in;
  // Opening a directory for reading succeeds; only reading from it would fail.
  if (S_ISDIR(st.st_mode)) {
    err << "vokri-conv: " << job.name << ": " << std::strerror(EISDIR) << "\n";
  } else if (S_ISREG(st.st_mode) && c.output_file && same_file(st, *c.output_file)) {
    err << "vokri-conv: " << job.name << ": is the output file too; not read\n";
  } else {
    return in;
  }
  if (!in.is_stdin) ::close(in.fd);
  in.fd = -1;
  return in;
}

}  // namespace

FileResult run_file(const RunContext& c, const FileJob& job, Output& shared) {
  FileResult result;
  std::ostringstream err;
  Opened in = open_input(c, job, err);
  if (in.fd < 0) {
    result.outcome = Outcome::FAILED;
    result.messages = err.str();
    return result;
  }
  const ConvertOptions& options = c.options;
  FileRun run{options, job.name, shared, err, options.replace || options.survey};
  bool ok = true;
  if (options.to) {
    ok = write_form(run, c.tables.reading, c.tables.writing, in.fd);
  } else {
    TextSource source(in.fd, kInputBlock);
    Decision d = decide(options, source, in.fd);
    if (!options.survey) tell_decision(job.name, d, options, err);
    result.outcome = outcome_of(d);
    if (d.opinion && is_outside_form(d.opinion->best.form)) result.form = d.opinion->best.form;
    SurveyFacts facts;
    // For a clear outside form no output file is even opened, and the survey line leaves out the
    // counts.
    if (result.outcome != Outcome::NOT_DOS) {
      std::optional<WrittenFile> file;
      if (!job.output.empty() && !options.survey) {
        file.emplace(job.output, options.force);
        struct stat input {};
        ::fstat(in.fd, &input);
        ok = file->open(job.name, input, err);
        // Has to come before read_text, which writes to `shared` without knowing where it leads.
        if (ok) shared.set_sink(file->sink());
      }
      if (ok) ok = read_text(run, c.tables.reading, source, d.mode, d.style);
      // finish stands first in the && so that it runs after a failed read too, and is told of it
      // through `ok`. A file that didn't open is not finished.
      if (file && file->opened()) ok = file->finish(shared, ok, err) && ok;
      facts = {size_of(in.fd, 0), run.lines, run.replaced, ok};
    } else {
      facts.size = size_of(in.fd, 0);
    }
    if (options.survey) result.survey = survey_line(job.name, d, facts, options.json);
  }
  if (!in.is_stdin) ::close(in.fd);
  if (!ok) result.outcome = Outcome::FAILED;
  result.messages = err.str();
  return result;
}

}  // namespace vokri::convert
