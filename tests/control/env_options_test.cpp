#include <string>

#include "tests/control/control_fixture.h"

namespace vokri::testing {
namespace {

class EnvOptionsTest : public ControlTest {
 protected:
  int read_env(const std::string& value) {
    services.env["VOKRI"] = value;
    return exit_code_of([&] { read_env_options(*system); });
  }
};

TEST_F(EnvOptionsTest, UnsetVariableChangesNothing) {
  EXPECT_EQ(exit_code_of([&] { read_env_options(*system); }), -1);
  EXPECT_EQ(system->settings.text_mode, MODE_AUTO);
  EXPECT_EQ(services.console, "");
}

TEST_F(EnvOptionsTest, WordsSplitOnSpacesAndTabsAndApplyInOrder) {
  ASSERT_EQ(read_env(" \t kw\t-o  /ks t=3 \t"), -1);
  EXPECT_EQ(system->settings.text_mode, MODE_KS);  // ks came after kw
  EXPECT_EQ(system->settings.marker_style, 1);
  EXPECT_EQ(system->settings.tab_width, 3);
}

TEST_F(EnvOptionsTest, EveryWordIsAnOptionWord) {
  ASSERT_EQ(read_env("file.txt"), -1);
  EXPECT_EQ(system->settings.font_file_name, "ile.txt");
}

TEST_F(EnvOptionsTest, UnknownWordIsShownWhole) {
  EXPECT_EQ(read_env("kw x9"), 1);
  EXPECT_EQ(services.console.rfind("x9 is unknown option.\n", 0), 0u);
  EXPECT_EQ(system->settings.text_mode, MODE_KW);
}

TEST_F(EnvOptionsTest, WordKeeps255CharactersAndDropsTheRest) {
  // "t", 253 zeros and 7: 255 characters, tab width 7.
  ASSERT_EQ(read_env("t" + std::string(253, '0') + "7 o"), -1);
  EXPECT_EQ(system->settings.tab_width, 7);
  EXPECT_EQ(system->settings.marker_style, 1);
  // One zero more pushes the 7 out of the word: width 0, and the dropped
  // tail does not come back as a word "7" of its own.
  EXPECT_EQ(read_env("t" + std::string(254, '0') + "7"), 1);
  EXPECT_EQ(services.console, "Tab must not be 0. 'vokri -h' shows help message.\n");
}

}  // namespace
}  // namespace vokri::testing
