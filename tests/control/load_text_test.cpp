#include <unistd.h>

#include <string>

#include "tests/control/control_fixture.h"

namespace vokri::testing {
namespace {

class LoadTextTest : public ControlTest {
 protected:
  std::string load_stdin(const std::string& bytes) {
    services.stdin_bytes = bytes;
    TextInput input;
    load_text(*system, input);
    return whole_text(*system->program.text);
  }
  std::string load_file(const std::string& bytes) {
    TempDir dir{TempDir::in_current_dir};
    std::string path = dir.write("t.txt", bytes);
    TextInput input;
    input.file.reset(std::fopen(path.c_str(), "rb"));
    load_text(*system, input);
    return whole_text(*system->program.text);
  }
};

// Both inputs are read as DOS text mode reads, and nothing else changes:
// not a line's length, not a zero byte.
TEST_F(LoadTextTest, TextModeTranslationOnBothInputs) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"empty", "", ""},
      {"line feeds kept", "ab\n\ncd\n", "ab\n\ncd\n"},
      {"CR LF gives bare LF", "ab\r\ncd\r\n", "ab\ncd\n"},
      {"every CR dropped", "a\rb\r\r\n\r", "ab\n"},
      {"Ctrl-Z ends the text",
       "ab\ncd\x1a"
       "ef\ngh\n",
       "ab\ncd"},
      {"zero bytes stay", std::string("ab\0cd\n\0", 7), std::string("ab\0cd\n\0", 7)},
      {"long line whole", std::string(600, 'w') + "\n", std::string(600, 'w') + "\n"},
  };
  for (const Case& c : cases) {
    services.restart();
    system = std::make_unique<System>(services);
    EXPECT_EQ(load_stdin(c.bytes), c.text) << c.name;
    system = std::make_unique<System>(services);
    EXPECT_EQ(load_file(c.bytes), c.text) << c.name;
  }
}

TEST_F(LoadTextTest, StandardInputIsNotReadPastCtrlZ) {
  load_stdin(
      "ab\x1a"
      "cd");
  EXPECT_EQ(services.standard_input(), 'c');
}

// Files are read in blocks: what crosses a block is read the same.
TEST_F(LoadTextTest, LargeTextsAreReadWhole) {
  std::string lines;
  for (int i = 0; i < 150000; ++i) lines += std::to_string(i) + "\r\n";
  std::string expected;
  for (int i = 0; i < 150000; ++i) expected += std::to_string(i) + "\n";
  EXPECT_EQ(load_file(lines + "\x1a" + "after"), expected);
  system = std::make_unique<System>(services);
  EXPECT_EQ(load_stdin(lines), expected);
}

// A file whose size can't be told (a pipe) is read in blocks, the same way.
TEST_F(LoadTextTest, AFileWithoutASizeIsReadTheSame) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string bytes =
      "ab\r\ncd\r\n\x1a"
      "ef\n";
  ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(ends[1]);
  TextInput input;
  input.file.reset(fdopen(ends[0], "rb"));
  load_text(*system, input);
  EXPECT_EQ(whole_text(*system->program.text), "ab\ncd\n");
  EXPECT_FALSE(system->program.text->failed());
}

// A host that has standard input as a file, and may take named pipes.
struct FileHost : RecordingServices {
  OwnedFile input_file;
  bool takes_pipes = false;
  OwnedFile taken;
  OwnedFile standard_input_file() override { return std::move(input_file); }
  bool read_as_standard_input(OwnedFile& file) override {
    if (!takes_pipes) return false;
    taken = std::move(file);
    return true;
  }
};

// Standard input the host has as a file is read again in blocks, from where
// it stands; a named pipe is the host's to give as standard input when it
// takes it; a named file that can be read again never goes to the host.
TEST(LoadTextFromHost, EachInputGoesWhereItCanBeReadBest) {
  enum Input { REDIRECTED, NAMED_PIPE, NAMED_FILE };
  struct Case {
    const char* name;
    Input input;
    long read_into;  // bytes of the file read before the loader
    bool takes_pipes;
    std::string text;
    bool reads_anywhere;
    bool taken;
  };
  const std::string bytes =
      "ab\r\ncd\n\x1a"
      "ef\n";
  const Case cases[] = {
      {"redirected", REDIRECTED, 0, false, "ab\ncd\n", true, false},
      {"redirected, read into", REDIRECTED, 4, false, "cd\n", true, false},
      {"named pipe the host takes", NAMED_PIPE, 0, true, "from the host", false, true},
      {"named pipe the host leaves", NAMED_PIPE, 0, false, "ab\ncd\n", false, false},
      {"named file", NAMED_FILE, 0, true, "ab\ncd\n", true, false},
  };
  TempDir dir;
  const std::string path = dir.write("t.txt", bytes);
  for (const Case& c : cases) {
    FileHost host;
    host.stdin_bytes = "from the host";
    host.takes_pipes = c.takes_pipes;
    System system(host);
    TextInput input;
    if (c.input == NAMED_PIPE) {
      int ends[2];
      ASSERT_EQ(pipe(ends), 0);
      ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
      close(ends[1]);
      input.file.reset(fdopen(ends[0], "rb"));
    } else {
      OwnedFile file(std::fopen(path.c_str(), "rb"));
      ASSERT_EQ(std::fseek(file.get(), c.read_into, SEEK_SET), 0);
      (c.input == REDIRECTED ? host.input_file : input.file) = std::move(file);
    }
    load_text(system, input);
    TextStore& store = *system.program.text;
    EXPECT_EQ(whole_text(store), c.text) << c.name;
    EXPECT_EQ(store.reads_anywhere(), c.reads_anywhere) << c.name;
    EXPECT_EQ(host.taken != nullptr, c.taken) << c.name;
  }
}

// Carriage returns anywhere, alone or in runs, go; the rest keeps its order.
TEST(AppendAsText, DropsEveryCarriageReturnAndEndsAtCtrlZ) {
  struct Case {
    std::string in, out;
    bool whole;
  };
  const Case cases[] = {
      {"", "", true},
      {"no returns", "no returns", true},
      {"\r", "", true},
      {"\r\r\ra\r\r", "a", true},
      {"\ra\r\nb\r\nc", "a\nb\nc", true},
      {"ab\r\n\x1a\r\ncd", "ab\n", false},
  };
  for (const Case& c : cases) {
    std::string text = "kept";
    EXPECT_EQ(append_as_text(text, c.in.data(), c.in.size()), c.whole);
    EXPECT_EQ(text, "kept" + c.out);
  }
}

}  // namespace
}  // namespace vokri::testing
