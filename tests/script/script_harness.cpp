// Runs one script test, tests/script/NN-name.test, on the simulator's host
// and reports every expectation that fails (exit 1; 2 for a script it can't
// read). One command a line; upper case sets up and acts, `?` asks:
//
//   # comment                     also after a command
//   !title                        starts a case; the setup stays from the one before
//   SCREEN CxR[xH] [palmtop]      the emulated PC (80x25x16)
//   HOST --option value ...       more vokri-sim host options, as on its command line
//   FONT numbered | none          numbered: a bare font whose every glyph tells its
//                                 slot, given as the first word (-f...)
//   TEXT "bytes"                  the text file; TEXT lines in a row join, a TEXT
//                                 after a run starts a new text
//   LINES N                       appends N lines "line K\n", K counting on from the
//                                 lines of the text so far
//   STDIN                         the text is standard input, no file is named
//   OPTIONS word ...              the system's words before the file name
//   ENV NAME=VALUE ...            one environment variable, the words joined by spaces
//   RUN                           a run of the setup so far
//   KEY word ...                  key-script words, as vokri-sim --keys reads them
//                                 (0x23 for '#', 0x22 for '"')
//   END                           screen queries below look at the screen after the end
//   ?text ROW = "utf-8"           a snapshot row, blanks at its end dropped; also
//                                 "?text ROW starts | contains | ends ..."
//   ?view ROW = "utf-8"           the same with each recognised glyph's character
//   ?glyph ROW COL = SLOT | none  the glyph painted over a cell and the next
//   ?attr ROW COL = HH            a cell's attribute byte
//   ?cursor = COL ROW
//   ?printer = BYTES              the printer bytes; or "?printer starts | contains |
//                                 ends BYTES"
//   ?console = BYTES              standard output, the same ways
//   ?exit N                       the exit code (124: the keys ran out)
//
// One layer alone, instead of whole programs: each command acts at once
// and each query asks at once.
//
//   LAYER program | console | frames   program (the default): whole runs, above;
//                                 console: a bare PC's console read through the
//                                 monitor; frames: the terminal's frame diff and
//                                 writer on a terminal that names its strings
//   console:  SCREEN as above, then
//     WRITE BYTES                 bytes to the console, as the system writes them
//     CURSOR ROW COL              the BIOS cursor
//     SCROLL up|down N TOP LEFT BOTTOM RIGHT [HH]   a BIOS scroll, blank attribute HH
//     CLEAR                       the console cleared
//     ?text ?view ?attr ?cursor   as above, on the screen now
//     ?read = ROW,COL ...         the cells the monitor read again since the
//                                 last query of it (none: "?read =")
//   frames:   FRAME CxR starts a frame of blanks, then
//     ROW N "utf-8" [HH]          row N of the next frame from column 0 (wide
//                                 characters take two cells), attribute HH (07)
//     MOVE TOP BOTTOM LINES       the band's rows moved up (LINES > 0) or down
//     PRESENT                     the frame to the terminal
//     ?writes N                   writes to the terminal so far
//     ?sent = | starts | contains | ends BYTES   the last write; its strings show
//                                 as <cup R C>, <el>, <csr T B>, <sgr0>, ...
//     ?calls = | contains NAME ...   the names of the strings of the last write,
//                                 in order: all of them, or these among them
//
// A screen query looks at the snapshot of the last `snap` above it in the
// run; before any, and after END, at the screen after the end. BYTES are hex
// pairs and "quoted" strings in any mix; in quotes \xNN, \n, \r, \t, \\ and
// \" are escapes, and any other character stands for its UTF-8 bytes.
#include <algorithm>
#include <clocale>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine/host/monitor/monitor.h"
#include "machine/host/sim/key_script.h"
#include "machine/host/sim/options.h"
#include "machine/host/sim/snapshot.h"
#include "machine/host/terminal/diff.h"
#include "machine/host/terminal/frame.h"
#include "machine/host/terminal/frame_writer.h"
#include "tests/support/font_writer.h"
#include "tests/support/sim_run.h"
#include "tests/support/temp_dir.h"

namespace vokri::testing {
namespace {

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Token {
  std::string text;
  bool quoted = false;
};

struct Setup {
  std::vector<std::string> host;
  std::string font = "numbered";
  std::string text;
  bool has_text = false;
  bool text_closed = false;  // a run used it: the next TEXT starts anew
  bool on_stdin = false;
  std::vector<std::string> options;
};

struct Query {
  int line = 0;
  std::string title;
  std::string kind;
  std::vector<Token> args;
  int snap = 0;  // 1.. for a snap, 0 for the screen after the end
};

struct Run {
  Setup setup;
  std::string keys;
  std::vector<Query> queries;
  int snaps = 0;
  bool at_end = false;
};

// Quoted text with its escapes; `at` is on the opening quote.
std::string read_quoted(const std::string& line, size_t& at) {
  std::string out;
  for (++at; at < line.size() && line[at] != '"'; ++at) {
    if (line[at] != '\\' || at + 1 >= line.size()) {
      out += line[at];
      continue;
    }
    char c = line[++at];
    if (c == 'x' && at + 2 < line.size()) {
      out += static_cast<char>(std::stoi(line.substr(at + 1, 2), nullptr, 16));
      at += 2;
    } else {
      out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
  }
  if (at >= line.size()) throw ScriptError("unterminated string");
  ++at;
  return out;
}

std::vector<Token> tokens(const std::string& line) {
  std::vector<Token> out;
  size_t at = 0;
  while (at < line.size()) {
    char c = line[at];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++at;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      out.push_back({read_quoted(line, at), true});
    } else {
      size_t end = line.find_first_of(" \t\r", at);
      if (end == std::string::npos) end = line.size();
      out.push_back({line.substr(at, end - at), false});
      at = end;
    }
  }
  return out;
}

int number(const Token& token) {
  try {
    size_t used = 0;
    int value = std::stoi(token.text, &used, 0);
    if (used == token.text.size()) return value;
  } catch (const std::exception&) {
  }
  throw ScriptError("\"" + token.text + "\" is no number");
}

// Hex pairs and quoted strings.
std::string byte_list(const std::vector<Token>& args, size_t from) {
  std::string out;
  for (size_t i = from; i < args.size(); ++i) {
    if (args[i].quoted) {
      out += args[i].text;
    } else {
      out += static_cast<char>(number(Token{"0x" + args[i].text}));
    }
  }
  return out;
}

// Text (UTF-8) keeps its characters; bytes show every non-ASCII byte as \xNN.
enum class Shown { text, bytes };

std::string quote(const std::string& bytes, Shown shown = Shown::text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    if (b >= 0x20 && b != 0x7F && b != '"' && b != '\\' && (b < 0x80 || shown == Shown::text)) {
      out += ch;
    } else {
      out += std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
    }
  }
  return out + "\"";
}

std::string trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

std::vector<std::string> words_of(const std::vector<Token>& args) {
  std::vector<std::string> out;
  for (size_t i = 1; i < args.size(); ++i) out.push_back(args[i].text);
  return out;
}

void need(const std::vector<Token>& args, size_t count) {
  if (args.size() < count) throw ScriptError(args[0].text + " wants more words");
}

void set_text(Setup& setup, const std::string& bytes) {
  if (setup.text_closed) setup.text.clear();
  setup.text_closed = false;
  setup.text += bytes;
  setup.has_text = true;
}

void set_screen(Setup& setup, const std::vector<Token>& args) {
  need(args, 2);
  setup.host.insert(setup.host.end(), {"--screen", args[1].text});
  if (args.size() > 2 && args[2].text == "palmtop") setup.host.push_back("--palmtop");
}

void apply_setup(Setup& setup, const std::vector<Token>& args) {
  const std::string& command = args[0].text;
  if (command == "SCREEN") {
    set_screen(setup, args);
  } else if (command == "HOST") {
    auto words = words_of(args);
    setup.host.insert(setup.host.end(), words.begin(), words.end());
  } else if (command == "FONT") {
    need(args, 2);
    setup.font = args[1].text;
  } else if (command == "TEXT") {
    set_text(setup, byte_list(args, 1));
  } else if (command == "LINES") {
    need(args, 2);
    set_text(setup, "");
    auto first = std::count(setup.text.begin(), setup.text.end(), '\n');
    for (auto i = first; i < first + number(args[1]); ++i)
      setup.text += "line " + std::to_string(i) + "\n";
  } else if (command == "STDIN") {
    setup.on_stdin = true;
  } else if (command == "OPTIONS") {
    setup.options = words_of(args);
  } else if (command == "ENV") {
    need(args, 2);
    std::string assignment = args[1].text;
    for (size_t i = 2; i < args.size(); ++i) assignment += " " + args[i].text;
    setup.host.insert(setup.host.end(), {"--env", assignment});
  } else {
    throw ScriptError("unknown command " + command);
  }
}

std::string font_bytes(const std::string& kind) {
  if (kind == "numbered") return bare_font_bytes(FontGlyphs{.fill = GlyphFill::NUMBERED});
  throw ScriptError("unknown font " + kind);
}

std::vector<std::string> system_words(const Setup& setup, const TempDir& dir) {
  std::vector<std::string> words;
  if (setup.font != "none") words.push_back("-f" + dir.write("f.bm", font_bytes(setup.font)));
  words.insert(words.end(), setup.options.begin(), setup.options.end());
  if (setup.has_text && !setup.on_stdin) words.push_back(dir.write("t.txt", setup.text));
  return words;
}

struct Outcome {
  int exit = 0;
  SimRun* sim = nullptr;
};

const Snapshot* screen_of(const Outcome& outcome, const Query& query) {
  const auto& screens = outcome.sim->screens;
  if (query.snap == 0) return &screens.back();
  if (static_cast<size_t>(query.snap) >= screens.size()) return nullptr;
  return &screens[static_cast<size_t>(query.snap) - 1];
}

using Failure = std::optional<std::string>;

Failure differ(const std::string& expected, const std::string& actual) {
  if (expected == actual) return std::nullopt;
  return "expected " + quote(expected) + ", got " + quote(actual);
}

const std::string& row_of(const std::vector<std::string>& rows, const Token& token) {
  int row = number(token);
  if (row < 0 || static_cast<size_t>(row) >= rows.size()) throw ScriptError("no row " + token.text);
  return rows[static_cast<size_t>(row)];
}

// How `actual` is to hold `expected`: "=", "starts", "contains" or "ends".
Failure match(const std::string& how, const std::string& expected, const std::string& actual,
              Shown shown = Shown::text) {
  bool found = how == "="          ? actual == expected
               : how == "starts"   ? actual.starts_with(expected)
               : how == "contains" ? actual.find(expected) != std::string::npos
               : how == "ends"
                   ? actual.ends_with(expected)
                   : throw ScriptError("wanted =, starts, contains or ends, not " + how);
  if (found) return std::nullopt;
  return "wanted " + (how == "=" ? std::string("") : how + " ") + quote(expected, shown) +
         ", got " + quote(actual, shown);
}

Failure match_bytes(const std::vector<Token>& args, const std::string& actual) {
  need(args, 2);
  return match(args[1].text, byte_list(args, 2), actual, Shown::bytes);
}

Failure check_screen(const Snapshot& s, const std::vector<Token>& args) {
  const std::string& kind = args[0].text;
  if (kind == "text" || kind == "view") {
    need(args, 4);
    return match(args[2].text, args[3].text,
                 trimmed(row_of(kind == "text" ? s.text : s.view, args[1])));
  }
  if (kind == "glyph") {
    need(args, 5);
    int slot = slot_at(s, number(args[1]), number(args[2]));
    std::string actual = slot < 0 ? "none" : std::to_string(slot);
    return differ(args[4].text, actual);
  }
  if (kind == "attr") {
    need(args, 5);
    row_of(s.attr, args[1]);
    int actual = attribute_at(s, number(args[1]), number(args[2]));
    if (actual == number(Token{"0x" + args[4].text})) return std::nullopt;
    return "expected " + args[4].text + ", got " + std::to_string(actual);
  }
  need(args, 4);
  std::string expected = args[2].text + " " + args[3].text;
  return differ(expected, std::to_string(s.cursor.first) + " " + std::to_string(s.cursor.second));
}

Failure check(const Outcome& outcome, const Query& query) {
  const auto& args = query.args;
  const std::string& kind = args[0].text;
  if (kind == "exit") {
    need(args, 2);
    return differ(args[1].text, std::to_string(outcome.exit));
  }
  if (kind == "printer") return match_bytes(args, outcome.sim->printer);
  if (kind == "console") return match_bytes(args, outcome.sim->console);
  const Snapshot* screen = screen_of(outcome, query);
  if (!screen) return "snap " + std::to_string(query.snap) + " was never taken";
  return check_screen(*screen, args);
}

// --- one layer alone ---------------------------------------------------------

// A terminal whose strings name themselves, so that a test reads the order
// of the writer's calls in its bytes.
TerminalStrings named_strings() {
  TerminalStrings s;
  s.cup = "<cup %p1%d %p2%d>";
  s.hpa = "<hpa %p1%d>";
  s.csr = "<csr %p1%d %p2%d>";
  s.ind = "<ind>";
  s.ri = "<ri>";
  s.indn = "<indn %p1%d>";
  s.rin = "<rin %p1%d>";
  s.clear = "<clear>";
  s.el = "<el>";
  s.sgr0 = "<sgr0>";
  s.bold = "<bold>";
  s.rev = "<rev>";
  s.setaf = "<setaf %p1%d>";
  s.setab = "<setab %p1%d>";
  s.colours = s.default_colours = s.bce = true;
  return s;
}

struct RecordingSink final : TerminalSink {
  int writes = 0;
  std::string last;
  void write(std::string_view bytes) override {
    ++writes;
    last = std::string(bytes);
  }
};

// The names of the strings in a write, in order.
std::vector<std::string> call_names(const std::string& bytes) {
  std::vector<std::string> names;
  for (size_t at = bytes.find('<'); at != std::string::npos; at = bytes.find('<', at + 1)) {
    size_t end = bytes.find_first_of(" >", at);
    if (end != std::string::npos) names.push_back(bytes.substr(at + 1, end - at - 1));
  }
  return names;
}

struct QuietHost final : PcHost {
  PcKey wait_key() override { throw ScriptError("the console layer reads no keys"); }
  bool key_waiting() override { return false; }
};

// A bare PC read through the monitor, or frames on a named terminal.
struct LayerState {
  std::string layer;
  QuietHost host;
  FontRecords font;
  std::unique_ptr<Pc> pc;
  std::unique_ptr<Monitor> monitor;
  std::vector<int> read_again;  // by the monitor since the last ?read
  RecordingSink sink;
  std::unique_ptr<FramePresenter> presenter;
  Screen frame;
};

uint8_t byte_of(const Token& token) { return static_cast<uint8_t>(number(token)); }

void act_console(LayerState& l, const std::vector<Token>& args) {
  const std::string& command = args[0].text;
  if (command == "SCREEN") {
    Setup setup;
    set_screen(setup, args);
    l.pc = std::make_unique<Pc>(parse_sim_options(setup.host).pc, l.host);
    l.monitor = std::make_unique<Monitor>(l.font);
    l.monitor->update(*l.pc);  // the first reading reads everything
    return;
  } else if (!l.pc) {
    throw ScriptError("SCREEN first");
  } else if (command == "WRITE") {
    for (char byte : byte_list(args, 1)) l.pc->console_write(static_cast<uint8_t>(byte));
  } else if (command == "CURSOR") {
    need(args, 3);
    l.pc->bios_set_cursor(byte_of(args[1]), byte_of(args[2]));
  } else if (command == "SCROLL") {
    need(args, 7);
    const uint8_t attribute = args.size() > 7 ? byte_of(Token{"0x" + args[7].text}) : 0x07;
    if (args[1].text == "up")
      l.pc->bios_scroll_up(byte_of(args[2]), attribute, byte_of(args[3]), byte_of(args[4]),
                           byte_of(args[5]), byte_of(args[6]));
    else
      l.pc->bios_scroll_down(byte_of(args[2]), attribute, byte_of(args[3]), byte_of(args[4]),
                             byte_of(args[5]), byte_of(args[6]));
  } else if (command == "CLEAR") {
    l.pc->console_clear();
  } else {
    throw ScriptError("unknown command " + command + " in the console layer");
  }
  const std::vector<int>& read = l.monitor->update(*l.pc);
  l.read_again.insert(l.read_again.end(), read.begin(), read.end());
}

void act_frames(LayerState& l, const std::vector<Token>& args) {
  const std::string& command = args[0].text;
  if (command == "FRAME") {
    need(args, 2);
    const size_t x = args[1].text.find('x');
    const int columns = number(Token{args[1].text.substr(0, x)});
    const int rows = number(Token{args[1].text.substr(x + 1)});
    l.presenter = std::make_unique<FramePresenter>(named_strings(), l.sink);
    l.presenter->reset(rows, columns);
    l.frame = Screen(rows, columns);
  } else if (!l.presenter) {
    throw ScriptError("FRAME first");
  } else if (command == "ROW") {
    need(args, 3);
    const int row = number(args[1]);
    const uint8_t attribute = args.size() > 3 ? byte_of(Token{"0x" + args[3].text}) : 0x07;
    for (int column = 0; column < l.frame.columns; ++column)
      l.frame.at(row, column) = {U' ', attribute};
    std::string_view text = args[2].text;
    for (int column = 0; !text.empty() && column < l.frame.columns;) {
      const Utf8Step step = next_utf8(text);
      const char32_t c = step.valid ? step.code_point : kPlaceholder;
      const int width = terminal_width(c) == 2 ? 2 : 1;
      put_character(l.frame, row, column, c, width);
      column += width;
      text.remove_prefix(step.length);
    }
  } else if (command == "MOVE") {
    need(args, 4);
    l.frame = scrolled(l.frame, {number(args[1]), number(args[2]), number(args[3])});
  } else if (command == "PRESENT") {
    l.presenter->present(l.frame);
  } else {
    throw ScriptError("unknown command " + command + " in the frames layer");
  }
}

Failure check_layer(LayerState& l, const std::vector<Token>& args) {
  const std::string& kind = args[0].text;
  if (l.layer == "frames") {
    if (kind == "writes") {
      need(args, 2);
      return differ(args[1].text, std::to_string(l.sink.writes));
    }
    if (kind == "sent") return match_bytes(args, l.sink.last);
    if (kind == "calls") {
      need(args, 2);
      std::vector<std::string> names = call_names(l.sink.last);
      std::string all;
      for (const std::string& name : names) all += (all.empty() ? "" : " ") + name;
      std::vector<std::string> wanted = words_of(args);
      wanted.erase(wanted.begin());
      if (args[1].text == "=") {
        std::string expected;
        for (const std::string& name : wanted) expected += (expected.empty() ? "" : " ") + name;
        return differ(expected, all);
      }
      // In order among the others.
      auto at = names.begin();
      for (const std::string& name : wanted) {
        at = std::find(at, names.end(), name);
        if (at == names.end()) return "no " + name + " in order in " + quote(all);
        ++at;
      }
      return std::nullopt;
    }
    throw ScriptError("no ?" + kind + " in the frames layer");
  }
  if (!l.pc) throw ScriptError("SCREEN first");
  if (kind == "read") {
    std::string expected, actual;
    for (size_t i = 2; i < args.size(); ++i) expected += (i > 2 ? " " : "") + args[i].text;
    for (int cell : l.read_again) {
      if (!actual.empty()) actual += " ";
      actual +=
          std::to_string(cell / l.pc->columns()) + "," + std::to_string(cell % l.pc->columns());
    }
    l.read_again.clear();
    return differ(expected, actual);
  }
  if (kind != "text" && kind != "view" && kind != "attr" && kind != "cursor")
    throw ScriptError("no ?" + kind + " in the console layer");
  return check_screen(take_snapshot(*l.pc, *l.monitor, 1, std::nullopt), args);
}

bool is_query_kind(const std::string& kind) {
  for (const char* known :
       {"text", "view", "glyph", "attr", "cursor", "printer", "console", "exit"})
    if (kind == known) return true;
  return false;
}

class Script {
 public:
  explicit Script(std::string path) : path_(std::move(path)) {}

  int run() {
    std::ifstream in(path_);
    if (!in) throw ScriptError("cannot read the script");
    std::string line;
    while (std::getline(in, line)) {
      ++line_number_;
      read_line(line);
    }
    finish_run();
    std::cout << path_ << ": " << checks_ << " checks, " << failures_ << " failed\n";
    return failures_ == 0 ? 0 : 1;
  }
  int line_number() const { return line_number_; }

 private:
  void read_line(const std::string& line) {
    std::vector<Token> args = tokens(line);
    if (args.empty()) return;
    const std::string& head = args[0].text;
    if (head == "LAYER") {
      need(args, 2);
      finish_run();
      layer_.reset();
      if (args[1].text == "console" || args[1].text == "frames") {
        layer_ = std::make_unique<LayerState>();
        layer_->layer = args[1].text;
      } else if (args[1].text != "program") {
        throw ScriptError("no layer " + args[1].text);
      }
    } else if (layer_) {
      read_layer_line(line, args);
    } else if (head[0] == '!') {
      finish_run();
      title_ = line.substr(line.find('!') + 1);
    } else if (head[0] == '?') {
      add_query(args);
    } else if (head == "RUN") {
      start_run();
    } else if (head == "KEY") {
      add_keys(line);
    } else if (head == "END") {
      if (run_) run_->at_end = true;
    } else {
      finish_run();
      apply_setup(setup_, args);
    }
  }

  void read_layer_line(const std::string& line, std::vector<Token>& args) {
    const std::string& head = args[0].text;
    if (head[0] == '!') {
      title_ = line.substr(line.find('!') + 1);
    } else if (head[0] == '?') {
      args[0].text.erase(0, 1);
      report(Query{line_number_, title_, args[0].text, args, 0}, check_layer(*layer_, args));
    } else if (layer_->layer == "console") {
      act_console(*layer_, args);
    } else {
      act_frames(*layer_, args);
    }
  }

  void start_run() {
    finish_run();
    run_ = Run{};
    run_->setup = setup_;
    setup_.text_closed = true;
  }

  void add_keys(const std::string& line) {
    if (!run_) throw ScriptError("KEY outside a run");
    std::string words = line.substr(line.find("KEY") + 3);
    words = words.substr(0, words.find('#'));
    for (const KeyStep& step : parse_key_script(words))
      if (step.kind == KeyStep::SNAP) ++run_->snaps;
    run_->keys += words + " ";
  }

  void add_query(std::vector<Token> args) {
    if (!run_) throw ScriptError("a query outside a run");
    args[0].text.erase(0, 1);
    if (!is_query_kind(args[0].text)) throw ScriptError("unknown query ?" + args[0].text);
    run_->queries.push_back(
        {line_number_, title_, args[0].text, args, run_->at_end ? 0 : run_->snaps});
  }

  void finish_run() {
    if (!run_) return;
    Run run = std::move(*run_);
    run_.reset();
    std::vector<std::string> host = run.setup.host;
    if (!run.keys.empty()) host.insert(host.end(), {"--keys", run.keys});
    SimRun sim(parse_sim_options(host));
    if (run.setup.on_stdin) sim.stdin_text(run.setup.text);
    TempDir dir;
    Outcome outcome{sim.run(system_words(run.setup, dir)), &sim};
    for (const Query& query : run.queries) report(query, check(outcome, query));
  }

  void report(const Query& query, const Failure& failure) {
    ++checks_;
    if (!failure) return;
    ++failures_;
    std::cout << path_ << ":" << query.line << ": !" << query.title << ": ?" << query.kind << ": "
              << *failure << "\n";
  }

  std::string path_;
  int line_number_ = 0;
  std::string title_;
  Setup setup_;
  std::optional<Run> run_;
  std::unique_ptr<LayerState> layer_;
  int checks_ = 0;
  int failures_ = 0;
};

}  // namespace
}  // namespace vokri::testing

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: script_harness FILE.test\n";
    return 2;
  }
  // Characters are as wide as a UTF-8 terminal shows them.
  std::setlocale(LC_ALL, "C.UTF-8");
  vokri::testing::Script script(argv[1]);
  try {
    return script.run();
  } catch (const std::exception& error) {
    std::cerr << argv[1] << ":" << script.line_number() << ": " << error.what() << "\n";
    return 2;
  }
}
