/*
 * Drives a simulated PC host from a key script and checks what the emulated system gets back from
 * its keyboard questions, environment and standard input. A test calls start once to build and
 * connect the objects, then asks for keys or shift flags through the host or the PC's DOS calls.
 * Those questions also move the script on, so their order and number decide when holds expire and
 * snapshots are taken. Tests of snapshots end with finish, which adds a last one carrying the exit
 * code, and then read the dump file back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "machine/host/sim/sim_host.h"
#include "tests/support/temp_dir.h"

namespace vokri {
namespace {

// A host on an 8x3 PC whose snapshots go to a dump file.
class SimHostTest : public ::testing::Test {
 protected:
  // The host needs the open files and the PC needs the host, so they are built in that order;
  // attach comes last because it hands the host the PC and monitor that now exist.
  void start(const std::string& keys) {
    options_.pc = PcConfig{8, 3, 16, 0, 0, false};
    options_.keys = parse_key_script(keys);
    options_.dump_file = dir_ + "/dump";
    options_.env = {{"VOKRI", "-ks"}};
    files_ = std::make_unique<SimFiles>(options_);
    host_ = std::make_unique<SimHost>(options_, "ab", *files_);
    pc_ = std::make_unique<Pc>(options_.pc, *host_);
    font_ = std::make_unique<FontRecords>();
    monitor_ = std::make_unique<Monitor>(*font_);
    host_->attach(*pc_, *monitor_);
  }
  // Closes the files before reading, so that buffered output is on disk, and expects an empty
  // string from close. Each snapshot is one line, so the number of lines is the number of
  // snapshots.
  std::vector<std::string> dump() {
    EXPECT_EQ(files_->close(), "");
    std::ifstream in(dir_ + "/dump");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Declared first because dir_ is initialised from it; members are destroyed in reverse order, so
  // the directory also outlives the files and the host.
  vokri::testing::TempDir temp_;
  const std::string& dir_ = temp_.path();
  SimOptions options_;
  std::unique_ptr<SimFiles> files_;
  std::unique_ptr<SimHost> host_;
  std::unique_ptr<Pc> pc_;
  std::unique_ptr<FontRecords> font_;
  std::unique_ptr<Monitor> monitor_;
};

TEST_F(SimHostTest, KeysComeInScriptOrderThenTheRunEndsWith124) {
  start("Down t 0x00:0x3C");
  EXPECT_TRUE(host_->key_waiting());
  // A key without a character takes two reads: first 0, then its scan code, here 0x50 for Down.
  // The second read must not flush.
  EXPECT_EQ(pc_->dos_flush_read_key(), 0);
  EXPECT_EQ(pc_->dos_read_key(), 0x50);
  EXPECT_EQ(pc_->dos_flush_read_key(), 't');
  EXPECT_EQ(pc_->dos_flush_read_key(), 0);
  EXPECT_EQ(pc_->dos_read_key(), 0x3C);
  EXPECT_FALSE(host_->key_waiting());
  // Caught by hand rather than with a throw assertion because the exit code is checked too.
  try {
    host_->wait_key();
    FAIL() << "no key left, yet wait_key returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.code, 124);
  }
}

TEST_F(SimHostTest, ShiftIsHeldForItsReadsOnly) {
  start("shift:2 Esc");
  EXPECT_EQ(host_->shift_flags(), 0x02);
  EXPECT_EQ(host_->shift_flags(), 0x02);
  EXPECT_EQ(host_->shift_flags(), 0);
  EXPECT_EQ(host_->wait_key().character, 0x1B);
  EXPECT_EQ(host_->shift_flags(), 0);
}

TEST_F(SimHostTest, AfterHidesTheNextKeyFromStatusChecksButNotFromAWait) {
  start("after:2 x after:5 y");
  EXPECT_FALSE(host_->key_waiting());
  EXPECT_FALSE(host_->key_waiting());
  EXPECT_TRUE(host_->key_waiting());
  EXPECT_EQ(host_->wait_key().character, 'x');
  EXPECT_FALSE(host_->key_waiting());
  // Only one of the five checks has been used up, yet the wait gets the key at once.
  EXPECT_EQ(host_->wait_key().character, 'y');
}

TEST_F(SimHostTest, SnapshotsAtTheNextKeyboardQuestionAndAtTheEnd) {
  start("snap x snap snap y snap");
  pc_->console_write('Q');
  host_->shift_flags();  // snapshot 1
  EXPECT_EQ(host_->wait_key().character, 'x');
  pc_->console_write('R');
  // Both snaps behind x fall due at this one question, so both are taken after R was written.
  host_->key_waiting();  // snapshots 2 and 3
  host_->finish(0);      // "y" was never read: its snap is not reached; the last one is 4
  auto lines = dump();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[0].find("{\"snap\":1,"), std::string::npos);
  EXPECT_NE(lines[0].find("\"text\":[\"Q       \""), std::string::npos);
  EXPECT_NE(lines[1].find("\"text\":[\"QR      \""), std::string::npos);
  EXPECT_NE(lines[2].find("{\"snap\":3,"), std::string::npos);
  EXPECT_NE(lines[0].find("\"exit\":null}"), std::string::npos);
  EXPECT_NE(lines[3].find("{\"snap\":4,"), std::string::npos);
  EXPECT_NE(lines[3].find("\"exit\":0}"), std::string::npos);
}

TEST_F(SimHostTest, SnapsWaitingWhenTheSystemEndsAreTaken) {
  start("snap shift:1 snap");
  // An unread shift hold does not keep back the snap behind it at the end, unlike an unread key:
  // two snaps and the final one make three lines.
  host_->finish(1);
  auto lines = dump();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[1].find("\"exit\":null}"), std::string::npos);
  EXPECT_NE(lines[2].find("\"exit\":1}"), std::string::npos);
}

// A script reads as a timeline: a snap behind a hold comes due when the
// hold has been used up, so it shows what the held reads did.
TEST_F(SimHostTest, ASnapBehindAHoldWaitsForItsReads) {
  start("shift:2 snap after:1 snap x Esc");
  EXPECT_EQ(host_->shift_flags(), 0x02);
  EXPECT_EQ(host_->shift_flags(), 0x02);
  pc_->console_write('S');
  EXPECT_EQ(host_->shift_flags(), 0);  // snapshot 1, after both held reads
  EXPECT_FALSE(host_->key_waiting());  // x held back for one check
  pc_->console_write('A');
  // The check before used up after:1, so the snap is due now and sees the A written in between.
  EXPECT_TRUE(host_->key_waiting());  // snapshot 2
  EXPECT_EQ(host_->wait_key().character, 'x');
  host_->finish(0);
  auto lines = dump();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("\"text\":[\"S       \""), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"text\":[\"SA      \""), std::string::npos) << lines[1];
}

TEST_F(SimHostTest, QuestionsAboutKeysWaitOutAShiftHold) {
  start("shift:9 snap x shift:9 y");
  EXPECT_TRUE(host_->key_waiting());  // a print run never reads the flags
  EXPECT_EQ(host_->wait_key().character, 'x');
  EXPECT_EQ(host_->wait_key().character, 'y');
  host_->finish(0);
  // One line for the snap behind the first hold and one for the end.
  EXPECT_EQ(dump().size(), 2u);
}

TEST_F(SimHostTest, TheSystemSeesOnlyTheGivenEnvironmentAndInput) {
  start("");
  EXPECT_EQ(pc_->environment("VOKRI"), "-ks");
  EXPECT_EQ(pc_->environment("PATH"), std::nullopt);
  EXPECT_EQ(pc_->standard_input(), 'a');
  EXPECT_EQ(pc_->standard_input(), 'b');
  EXPECT_EQ(pc_->standard_input(), -1);
  EXPECT_FALSE(host_->font_directories().empty());
}

}  // namespace
}  // namespace vokri
