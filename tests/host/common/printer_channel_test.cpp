#include "machine/host/common/printer_channel.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace vokri {
namespace {

class PrinterChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    signal(SIGPIPE, SIG_IGN);  // as the terminal host runs it
  }

  std::string path(const std::string& name) const { return temp_.file(name); }
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static bool send(PrinterChannel& channel, const std::string& bytes) {
    for (char c : bytes) {
      if (!channel.put(static_cast<uint8_t>(c))) return false;
    }
    return true;
  }

  // Every byte value, a line end inside, and no line end at the end.
  static std::string job() {
    std::string bytes = "\x1b@";
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    return bytes + "\r\n\x0c";
  }

  vokri::testing::TempDir temp_;
};

// Processes of the group that are not zombies (init may be slow to reap).
int living_in_group(pid_t group) {
  int living = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string fields((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t name_end = fields.rfind(") ");
    if (name_end == std::string::npos) continue;
    std::istringstream rest(fields.substr(name_end + 2));
    char state = 0;
    pid_t parent = 0, process_group = 0;
    rest >> state >> parent >> process_group;
    if (process_group == group && state != 'Z' && state != 'X') ++living;
  }
  return living;
}

TEST(PrinterTarget, FromTheSetting) {
  EXPECT_EQ(printer_target(std::nullopt).kind, PrinterTarget::DEFAULT_PRINTER);
  EXPECT_EQ(printer_target(std::string()).kind, PrinterTarget::DEFAULT_PRINTER);
  PrinterTarget command = printer_target(std::string("|lpr -l"));
  EXPECT_EQ(command.kind, PrinterTarget::COMMAND);
  EXPECT_EQ(command.name, "lpr -l");
  PrinterTarget file = printer_target(std::string("/dev/usb/lp0"));
  EXPECT_EQ(file.kind, PrinterTarget::FILE);
  EXPECT_EQ(file.name, "/dev/usb/lp0");
}

// The same file under another name is still the text; a command's output
// can't be known, and a printer file that isn't there yet is no text.
TEST_F(PrinterChannelTest, WritesToTellsTheTextsOwnFileByDeviceAndInode) {
  std::ofstream(path("letter.txt")) << "text";
  std::ofstream(path("other.txt")) << "text";
  std::filesystem::create_symlink(path("letter.txt"), path("link.txt"));
  std::filesystem::create_hard_link(path("letter.txt"), path("hard.txt"));
  struct stat letter {};
  ASSERT_EQ(::stat(path("letter.txt").c_str(), &letter), 0);
  const struct {
    PrinterTarget target;
    bool same;
  } cases[] = {
      {{PrinterTarget::FILE, path("letter.txt")}, true},
      {{PrinterTarget::FILE, path("link.txt")}, true},
      {{PrinterTarget::FILE, path("hard.txt")}, true},
      {{PrinterTarget::FILE, path("other.txt")}, false},
      {{PrinterTarget::FILE, path("new.prn")}, false},
      {{PrinterTarget::COMMAND, "cat > " + path("letter.txt")}, false},
      {{PrinterTarget::DEFAULT_PRINTER, ""}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target.name);
    PrinterChannel channel(c.target);
    EXPECT_EQ(channel.writes_to(letter), c.same);
  }
  EXPECT_EQ(read(path("letter.txt")), "text");
}

TEST_F(PrinterChannelTest, FileGetsEveryByteAndIsTruncated) {
  std::ofstream(path("out.prn")) << "an older, longer job that must not survive";
  PrinterChannel channel({PrinterTarget::FILE, path("out.prn")});
  ASSERT_TRUE(send(channel, "line 1\n"));
  // A whole line is out before the next one starts.
  EXPECT_EQ(read(path("out.prn")), "line 1\n");
  ASSERT_TRUE(send(channel, job()));
  EXPECT_TRUE(channel.close());
  EXPECT_EQ(read(path("out.prn")), "line 1\n" + job());
}

TEST_F(PrinterChannelTest, CommandGetsEveryByte) {
  PrinterChannel channel({PrinterTarget::COMMAND, "cat > '" + path("piped.prn") + "'"});
  ASSERT_TRUE(send(channel, job()));
  EXPECT_TRUE(channel.close());
  EXPECT_FALSE(channel.failed());
  EXPECT_EQ(read(path("piped.prn")), job());
}

TEST_F(PrinterChannelTest, FailingCommandIsReported) {
  PrinterChannel channel({PrinterTarget::COMMAND, "echo 'no paper' >&2; exit 3"});
  send(channel, job());
  EXPECT_FALSE(channel.close());
  EXPECT_NE(channel.error().find("exit status 3"), std::string::npos) << channel.error();
  EXPECT_EQ(channel.command_output(), "no paper\n");
}

TEST_F(PrinterChannelTest, CommandThatStopsReadingFailsTheWrite) {
  PrinterChannel channel({PrinterTarget::COMMAND, "false"});
  std::string big(1 << 20, 'x');
  big += '\n';
  // More than a pipe holds: the write itself fails (EPIPE), or close does.
  bool sent = send(channel, big);
  bool closed = channel.close();
  EXPECT_FALSE(sent && closed);
  EXPECT_TRUE(channel.failed());
}

TEST_F(PrinterChannelTest, UnopenablePathFailsAtTheFirstByte) {
  PrinterChannel channel({PrinterTarget::FILE, path("no/such/dir/x")});
  EXPECT_FALSE(channel.put('\x1b'));
  EXPECT_NE(channel.error().find("can't open"), std::string::npos) << channel.error();
  EXPECT_FALSE(channel.put('@'));  // nothing of the job goes on
  EXPECT_FALSE(channel.close());
}

TEST_F(PrinterChannelTest, EmptyCommandAndDirectoryAreRefused) {
  PrinterChannel empty({PrinterTarget::COMMAND, ""});
  EXPECT_FALSE(empty.put('x'));
  PrinterChannel directory({PrinterTarget::FILE, temp_.path()});
  EXPECT_FALSE(directory.put('x'));
}

// A command that never reads would hold up the end of a run cut by a signal.
TEST_F(PrinterChannelTest, AbandonedJobPassesTheSignalOnWithoutWaiting) {
  auto wait_for = [&](const std::string& name) {
    for (int i = 0; i < 100 && read(path(name)).empty(); ++i) usleep(100 * 1000);
  };
  PrinterChannel channel({PrinterTarget::COMMAND, "trap 'kill $!; echo ended >\"" + path("ended") +
                                                      "\"; exit 0' TERM; echo >\"" + path("ready") +
                                                      "\"; sleep 60 & wait"});
  ASSERT_TRUE(send(channel, "a line\n"));
  wait_for("ready");
  channel.abandon(SIGTERM);
  wait_for("ended");
  EXPECT_EQ(read(path("ended")), "ended\n");
  EXPECT_TRUE(channel.close());  // nothing left to send or wait for
}

// The shell forks the real command, as `|lp` does: the signal must reach it
// before it reads the end of the half job and submits it.
TEST_F(PrinterChannelTest, AbandonedJobIsNeverSubmittedByWhatTheShellStarted) {
  std::ofstream(path("lp")) << "echo $$ >pid; head -c 1 >/dev/null; echo >ready; sleep 1\n"
                               "cat >/dev/null; echo submitted >log\n";
  PrinterChannel channel({PrinterTarget::COMMAND, "cd '" + temp_.path() + "' && sh lp"});
  ASSERT_TRUE(send(channel, "a line\n"));
  for (int i = 0; i < 100 && read(path("ready")).empty(); ++i) usleep(100 * 1000);
  ASSERT_FALSE(read(path("ready")).empty());
  channel.abandon(SIGTERM);
  std::string stat = "/proc/" + read(path("pid")).substr(0, read(path("pid")).find('\n')) + "/stat";
  auto ended = [&] {
    std::string fields = read(stat);
    size_t state = fields.rfind(") ");
    return state == std::string::npos || fields[state + 2] == 'Z';
  };
  for (int i = 0; i < 100 && !ended(); ++i) usleep(100 * 1000);
  EXPECT_TRUE(ended());
  EXPECT_EQ(read(path("log")), "");
}

// One that ignores SIGTERM (cat inherits the ignoring) is killed after the
// grace period, before it could read the end of its input and submit.
TEST_F(PrinterChannelTest, AbandonedJobThatIgnoresTheSignalIsKilled) {
  PrinterChannel channel(
      {PrinterTarget::COMMAND,
       "trap '' TERM; cd '" + temp_.path() + "' && echo $$ >pid && cat >part && mv part job"});
  ASSERT_TRUE(send(channel, "a line\n"));
  for (int i = 0; i < 100 && read(path("pid")).empty(); ++i) usleep(100 * 1000);
  const pid_t group = std::stoi(read(path("pid")));
  channel.abandon(SIGTERM);
  usleep(300 * 1000);
  EXPECT_EQ(living_in_group(group), 0) << "a process of the command outlived abandon()";
  EXPECT_FALSE(std::filesystem::exists(path("job")));
  EXPECT_EQ(read(path("part")), "a line\n");
}

TEST_F(PrinterChannelTest, NeverOpenedClosesFine) {
  PrinterChannel channel({PrinterTarget::FILE, path("no/such/dir/x")});
  EXPECT_TRUE(channel.close());
}

}  // namespace
}  // namespace vokri
