/*
 * Feeds argument lists to parse_sim_options and checks the SimOptions it fills in. Arguments
 * before the first "--" set up the simulated PC, its environment, files and keys; those after it
 * are kept as words for the system that runs inside. Bad input of any tested kind, including a bad
 * key script, comes out as SimOptionError.
 */
#include "machine/host/sim/options.h"

#include <gtest/gtest.h>

namespace vokri {
namespace {

TEST(SimOptions, DefaultsAreAVgaPcWithNothingAttached) {
  // The separator is needed here: without it -ks would be read as a simulator option and refused.
  SimOptions o = parse_sim_options({"--", "-ks", "a.txt"});
  EXPECT_EQ(o.pc.columns, 80);
  EXPECT_EQ(o.pc.rows, 25);
  EXPECT_EQ(o.pc.cell_height, 16);
  EXPECT_EQ(o.pc.bytes_per_line, 0);
  EXPECT_EQ(o.pc.vram_start, 0);
  EXPECT_FALSE(o.pc.palmtop);
  EXPECT_TRUE(o.env.empty());
  EXPECT_TRUE(o.keys.empty());
  EXPECT_FALSE(o.stdin_file || o.stdout_file || o.printer_file || o.dump_file || o.png_prefix);
  EXPECT_EQ(o.words, (std::vector<std::string>{"-ks", "a.txt"}));
}

TEST(SimOptions, WordsAfterTheSeparatorReachTheSystemUnchanged) {
  // Only the first separator counts. The second one is an ordinary word, as are --screen and the
  // empty string after it.
  SimOptions o = parse_sim_options({"--palmtop", "--", "--screen", "--", "", "/h"});
  EXPECT_EQ(o.words, (std::vector<std::string>{"--screen", "--", "", "/h"}));
  EXPECT_TRUE(parse_sim_options({"--palmtop"}).words.empty());
  EXPECT_TRUE(parse_sim_options({"--"}).words.empty());
}

TEST(SimOptions, ScreenAndMemoryLayout) {
  struct Case {
    std::vector<std::string> args;
    int columns, rows, cell_height, bytes_per_line, vram_start;
    bool palmtop;
  };
  // Cell height is 16, or 8 with --palmtop, unless --screen names a third number, which wins in
  // either order. A repeated --screen replaces the earlier one whole: 1x1x1 followed by 40x10
  // gives height 16, not 1. 0xFDE8 is 65000, and 4096x256x64 sits exactly on the upper limits.
  const Case cases[] = {
      {{"--screen", "132x43"}, 132, 43, 16, 0, 0, false},
      {{"--screen", "80x25x19"}, 80, 25, 19, 0, 0, false},
      {{"--palmtop"}, 80, 25, 8, 0, 0, true},
      {{"--screen", "64x18", "--palmtop"}, 64, 18, 8, 0, 0, true},
      {{"--palmtop", "--screen", "80x25x16"}, 80, 25, 16, 0, 0, true},
      {{"--bytes-per-line", "82", "--vram-start", "32000"}, 80, 25, 16, 82, 32000, false},
      {{"--vram-start", "0xFDE8"}, 80, 25, 16, 0, 65000, false},
      {{"--screen", "4096x256x64"}, 4096, 256, 64, 0, 0, false},
      {{"--bytes-per-line", "81"}, 80, 25, 16, 81, 0, false},
      {{"--screen", "1x1x1", "--screen", "40x10"}, 40, 10, 16, 0, 0, false},
  };
  for (const Case& c : cases) {
    SimOptions o = parse_sim_options(c.args);
    EXPECT_EQ(o.pc.columns, c.columns) << c.args[0];
    EXPECT_EQ(o.pc.rows, c.rows) << c.args[0];
    EXPECT_EQ(o.pc.cell_height, c.cell_height) << c.args[0];
    EXPECT_EQ(o.pc.bytes_per_line, c.bytes_per_line) << c.args[0];
    EXPECT_EQ(o.pc.vram_start, c.vram_start) << c.args[0];
    EXPECT_EQ(o.pc.palmtop, c.palmtop) << c.args[0];
  }
}

TEST(SimOptions, FilesEnvironmentAndKeys) {
  SimOptions o = parse_sim_options(
      {"--env",        "VOKRI=-ks", "--env",  "PATH=/a;/b", "--env",   "EMPTY=",    "--env",
       "VOKRI=-e x=y", "--stdin",   "in.txt", "--stdout",   "out.bin", "--printer", "prn.bin",
       "--dump",       "d.jsonl",   "--png",  "shot",       "--keys",  "snap Esc",  "--"});
  // VOKRI is given twice and the later value wins. The name ends at the first equals sign, so "-e
  // x=y" keeps its own, and EMPTY stays in the map with an empty value.
  EXPECT_EQ(o.env, (std::map<std::string, std::string>{
                       {"VOKRI", "-e x=y"}, {"PATH", "/a;/b"}, {"EMPTY", ""}}));
  EXPECT_EQ(o.stdin_file, "in.txt");
  EXPECT_EQ(o.stdout_file, "out.bin");
  EXPECT_EQ(o.printer_file, "prn.bin");
  EXPECT_EQ(o.dump_file, "d.jsonl");
  EXPECT_EQ(o.png_prefix, "shot");
  ASSERT_EQ(o.keys.size(), 2u);
  EXPECT_EQ(o.keys[0].kind, KeyStep::SNAP);
  EXPECT_EQ(o.keys[1].key.character, 0x1B);
  EXPECT_TRUE(parse_sim_options({"--help"}).help);
}

TEST(SimOptions, UnusableOptionsAreRefused) {
  // Several rows lie one step past a limit: 4097 columns, 257 rows, height 65, and a start of
  // 65536, which no longer fits in 16 bits. Zero sizes, trailing characters, a capital X, a
  // missing value and an environment entry without a name are refused too.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"-H"},
      {"file.txt", "--"},
      {"--screen"},
      {"--screen", "80"},
      {"--screen", "80x"},
      {"--screen", "x25"},
      {"--screen", "80x25x"},
      {"--screen", "80x25x16x1"},
      {"--screen", "0x25"},
      {"--screen", "4097x25"},
      {"--screen", "80x257"},
      {"--screen", "80x25x0"},
      {"--screen", "80x25x65"},
      {"--screen", "-80x25"},
      {"--screen", "80X25"},
      {"--bytes-per-line", "511"},
      {"--bytes-per-line", "80b"},
      {"--vram-start", "65536"},
      {"--vram-start", "-1"},
      {"--vram-start", ""},
      {"--env", "NOEQUALS"},
      {"--env", "=value"},
      {"--keys", "Esc F11"},
      {"--stdin"},
      {"--dump"},
  };
  for (const auto& args : cases) {
    EXPECT_THROW(parse_sim_options(args), SimOptionError) << args[0] << " " << args.back();
  }
}

}  // namespace
}  // namespace vokri
