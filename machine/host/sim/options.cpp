/*
 * Turns the argument list into one SimOptions value, or throws SimOptionError with a message for
 * the user. parse_sim_options walks the arguments once from the left, hands values that need
 * checking to small parsers, and stops at "--", behind which the words are copied unread. The cell
 * height is settled only after the walk, because its default depends on --palmtop, which may stand
 * before or after --screen. Files named in the options are not opened here, so a wrong path
 * passes.
 */
#include "machine/host/sim/options.h"

#include <charconv>
#include <string_view>

namespace vokri {

// Plain text, not built from the parser: an option, default or exit code changed elsewhere needs
// changing here too.
const char kSimUsage[] =
    "usage: vokri-sim [host options] -- [word ...]\n"
    "  --screen CxR[xH]      columns, rows, scan lines a cell (80x25x16; palmtop 80x25x8)\n"
    "  --bytes-per-line N    video memory bytes a scan line (columns rounded up to even)\n"
    "  --vram-start N        display start the console keeps (0)\n"
    "  --palmtop             the HP palmtop instead of a VGA PC\n"
    "  --env NAME=VALUE      an environment variable; repeatable, the system sees only these\n"
    "  --stdin FILE          the system's standard input (empty)\n"
    "  --keys SCRIPT         keys: Esc Enter Tab Space F1-F10 Up Down Left Right PgUp PgDn\n"
    "                        Home End Ins Del, one character, 0xNN, 0x00:0xSS,\n"
    "                        shift:N (Shift held for N flag reads), after:N (the next key\n"
    "                        unseen for N key checks), snap (a snapshot at the next\n"
    "                        keyboard question), type:TEXT (the UTF-8 TEXT typed at a line\n"
    "                        prompt, a key a character); words behind a hold wait for it\n"
    "  --stdout FILE         every byte the system wrote to standard output\n"
    "  --printer FILE        every byte sent to the printer\n"
    "  --dump FILE           one JSON snapshot a line, at each snap and at the end\n"
    "  --png PREFIX          PREFIX-N.png, the monitor at snapshot N\n"
    "exit code: the system's; 124 the key script ran out; 125 unusable host options;\n"
    "  70 a fault of vokri-sim itself\n";

namespace {

// Decimal, or hexadecimal after "0x"; the whole text, within min..max.
std::optional<long> parse_number(std::string_view text, long min, long max) {
  int base = 10;
  // More than two characters are needed, so a bare "0x" stays decimal and fails below, where the
  // scan stops at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  long value = 0;
  // from_chars skips no spaces, takes no plus sign and stops at the first character it can't use;
  // comparing `end` with the end of the text is what turns down "80x". A number too large for a
  // long comes back as an error, not wrapped.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min ||
      value > max)
    return std::nullopt;
  return value;
}

// Empty parts are kept: "80x25x" gives "80", "25" and "", and the last then fails in parse_number.
// The parts are views into `text`, whose characters must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// The machines the emulated PC can be: the BIOS keeps rows - 1 in a byte,
// the CRT controller's Offset register counts words in a byte.
struct ScreenSize {
  int columns, rows;
  std::optional<int> cell_height;
};

ScreenSize parse_screen(std::string_view text) {
  auto parts = split(text, 'x');
  if (parts.size() == 2 || parts.size() == 3) {
    auto columns = parse_number(parts[0], 1, 4096);
    // 256 rows are the most because rows - 1 is then 255, a full byte.
    auto rows = parse_number(parts[1], 1, 256);
    // The 16 only lets the two-part form pass the test below. It is not stored: cell_height stays
    // empty, and parse_sim_options chooses the default.
    auto height = parts.size() == 3 ? parse_number(parts[2], 1, 64) : std::optional<long>(16);
    if (columns && rows && height) {
      ScreenSize size{static_cast<int>(*columns), static_cast<int>(*rows), std::nullopt};
      if (parts.size() == 3) size.cell_height = static_cast<int>(*height);
      return size;
    }
  }
  throw SimOptionError(
      "--screen wants CxR or CxRxH (columns 1-4096, rows 1-256, "
      "scan lines 1-64), not \"" +
      std::string(text) + "\"");
}

// Splits at the first '=', so the value may be empty or hold more of them: "A=b=c" gives "A" and
// "b=c".
std::pair<std::string, std::string> parse_env(std::string_view text) {
  auto equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0)
    throw SimOptionError("--env wants NAME=VALUE, not \"" + std::string(text) + "\"");
  return {std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

long parse_option_number(const std::string& option, std::string_view text, long min, long max) {
  auto value = parse_number(text, min, max);
  if (!value)
    throw SimOptionError(option + " wants a number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not \"" + std::string(text) + "\"");
  return *value;
}

}  // namespace

SimOptions parse_sim_options(const std::vector<std::string>& args) {
  SimOptions options;
  std::optional<ScreenSize> screen;
  size_t i = 0;
  // The value of the option at args[i], which must follow it.
  auto value = [&]() -> const std::string& {
    if (i + 1 >= args.size()) throw SimOptionError(args[i] + " wants a value");
    // Leaves i on the value, and the loop's ++i then steps past it. The value is taken whatever it
    // looks like: "--stdin --keys" names a file "--keys".
    return args[++i];
  };
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      options.words.assign(args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    }
    if (arg == "--screen") {
      // A later --screen replaces an earlier one whole, its cell height included.
      screen = parse_screen(value());
    } else if (arg == "--bytes-per-line") {
      // 510 bytes are 255 words, the most the Offset register's byte can count.
      options.pc.bytes_per_line = static_cast<int>(parse_option_number(arg, value(), 0, 510));
    } else if (arg == "--vram-start") {
      options.pc.vram_start = static_cast<uint16_t>(parse_option_number(arg, value(), 0, 65535));
    } else if (arg == "--palmtop") {
      options.pc.palmtop = true;
    } else if (arg == "--env") {
      auto [name, text] = parse_env(value());
      // A name given twice keeps its last value.
      options.env[name] = text;
    } else if (arg == "--stdin") {
      options.stdin_file = value();
    } else if (arg == "--keys") {
      // Rethrown as SimOptionError, so that callers have one type to catch for bad options.
      try {
        options.keys = parse_key_script(value());
      } catch (const KeyScriptError& error) {
        throw SimOptionError(std::string("--keys: ") + error.what());
      }
    } else if (arg == "--stdout") {
      options.stdout_file = value();
    } else if (arg == "--printer") {
      options.printer_file = value();
    } else if (arg == "--dump") {
      options.dump_file = value();
    } else if (arg == "--png") {
      options.png_prefix = value();
    } else if (arg == "--help") {
      // The walk goes on, so an unusable option after --help still throws.
      options.help = true;
    } else if (arg.rfind("-", 0) == 0) {
      throw SimOptionError("unknown host option \"" + arg + "\"");
    } else {
      throw SimOptionError("\"" + arg + "\" is no host option; the system's words go after --");
    }
  }
  if (screen) {
    options.pc.columns = screen->columns;
    options.pc.rows = screen->rows;
  }
  int default_height = options.pc.palmtop ? 8 : 16;
  // A height given in --screen wins on either machine: with --palmtop, 80x25 gets 8 but 80x25x14
  // gets 14.
  options.pc.cell_height = screen && screen->cell_height ? *screen->cell_height : default_height;
  return options;
}

}  // namespace vokri
