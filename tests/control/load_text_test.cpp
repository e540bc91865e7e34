#include <string>
#include <vector>

#include "tests/control/control_fixture.h"

namespace vokri::testing {
namespace {

class LoadTextTest : public ControlTest {
 protected:
  // Loads `bytes` from standard input on a screen of `columns`.
  std::vector<std::string> load(const std::string& bytes, int16_t columns = 80) {
    services.stdin_bytes = bytes;
    system->display.screen_geometry.columns = columns;
    TextInput input;
    load_text(*system, input);
    return lines();
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (int i = 0; i <= system->program.last_line; ++i) {
      out.emplace_back(system->program.line_table[static_cast<size_t>(i)]);
    }
    return out;
  }
  const char* slot(int i) const { return system->program.line_table[static_cast<size_t>(i)]; }
};

using Lines = std::vector<std::string>;

TEST_F(LoadTextTest, PiecesOfTheInput) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  };
  const std::string a80(80, 'a');
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"line feeds kept", "ab\n\ncd\n", {"ab\n", "\n", "cd\n"}},
      {"last line without line feed", "ab\ncd", {"ab\n", "cd"}},
      {"CR LF gives bare LF", "ab\r\ncd\r\n", {"ab\n", "cd\n"}},
      {"every CR dropped", "a\rb\r\r\n\r", {"ab\n"}},
      {"Ctrl-Z ends the text",
       "ab\ncd\x1a"
       "ef\ngh\n",
       {"ab\n", "cd"}},
      {"100 characters on 80 columns",
       std::string(100, 'x') + "\n",
       {std::string(80, 'x'), std::string(20, 'x') + "\n"}},
      {"exactly 80 characters", a80 + "\nb\n", {a80, "\n", "b\n"}},
      {"CR does not count toward the piece", a80 + "\r\n", {a80, "\n"}},
      {"zero byte ends the copy", std::string("ab\0cd\nef\n", 9), {"ab", "ef\n"}},
      {"zero byte first", std::string("\0x\n", 3), {""}},
      {"double-byte character cut",
       std::string(79, 'a') + "\x82\xa0\n",
       {std::string(79, 'a') + "\x82", "\xa0\n"}},
  };
  for (const Case& c : cases) {
    services.restart();
    system = std::make_unique<System>(services);
    EXPECT_EQ(load(c.bytes), c.lines) << c.name;
    EXPECT_EQ(slot(system->program.last_line + 1), nullptr) << c.name;
  }
}

TEST_F(LoadTextTest, AtMost1000Lines) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += std::to_string(i) + "\n";
  Lines loaded = load(text);
  ASSERT_EQ(system->program.last_line, 999);
  EXPECT_EQ(loaded.back(), "999\n");

  services.restart();
  system = std::make_unique<System>(services);
  loaded = load(text + "1000\n1001\n");
  ASSERT_EQ(system->program.last_line, 999);
  EXPECT_EQ(loaded.back(), "999\n");
  EXPECT_EQ(services.standard_input(), '1');  // the rest is not read
}

TEST_F(LoadTextTest, PieceSizeStaysWithinTheLineBuffer) {
  Lines loaded = load(std::string(600, 'w') + "\n", 300);
  EXPECT_EQ(loaded,
            (Lines{std::string(255, 'w'), std::string(255, 'w'), std::string(90, 'w') + "\n"}));
}

TEST_F(LoadTextTest, NamedFileIsReadWithTheSameTranslation) {
  TempDir dir{TempDir::in_current_dir};
  std::string path = dir.write("t.txt", "one\r\ntwo\r\n\x1athree\n");
  TextInput input;
  input.file.reset(std::fopen(path.c_str(), "rb"));
  load_text(*system, input);
  EXPECT_EQ(lines(), (Lines{"one\n", "two\n"}));
}

}  // namespace
}  // namespace vokri::testing
