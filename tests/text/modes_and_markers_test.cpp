/*
 * Checks that choosing or cycling a text mode or marker style updates the setting and its
 * function-key label together, and for styles also the set of marker strings. Label 0 belongs to
 * the mode and label 1 to the marker style.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "control/system.h"
#include "tests/support/recording_services.h"

namespace vokri::testing {
namespace {

class ModesAndMarkersTest : public ::testing::Test {
 protected:
  std::string label(int i) const { return system->display.fkey_labels[i]; }
  RecordingServices services;
  std::unique_ptr<System> system = std::make_unique<System>(services);
};

const char* const kAn = " \x82\x60\x82\x6d ";
const char* const kText = " TEXT ";
const char* const kKw = " \x82\x6a\x82\x76 ";
const char* const kKs = " \x82\x6a\x82\x72 ";

TEST_F(ModesAndMarkersTest, ModeLabelFollowsTheMode) {
  struct Case {
    int16_t mode;
    const char* label;
  };
  for (const Case& c :
       {Case{MODE_KS, kKs}, Case{MODE_TEXT, kText}, Case{MODE_KW, kKw}, Case{MODE_AN, kAn}}) {
    system->settings.text_mode = c.mode;
    set_mode_label(*system);
    EXPECT_EQ(label(0), c.label) << c.mode;
    // The labels keep a fixed width of 6 bytes, padded with spaces where the text is shorter.
    EXPECT_EQ(label(0).size(), 6u);
  }
}

TEST_F(ModesAndMarkersTest, ModesCycleAnTextKwKs) {
  const char* const labels[] = {kText, kKw, kKs, kAn};
  for (int16_t start : {MODE_AN, MODE_TEXT, MODE_KW, MODE_KS}) {
    // The setting is written directly, so the step must work from it and not from the label shown
    // before.
    system->settings.text_mode = start;
    for (int step = 1; step <= 4; ++step) {
      next_text_mode(*system);
      int16_t expected = static_cast<int16_t>((start + step) % 4);
      ASSERT_EQ(system->settings.text_mode, expected);
      // The table starts with the label of mode 1, so mode m is at (m + 3) % 4: mode 0 reads entry
      // 3, kAn.
      EXPECT_EQ(label(0), labels[(expected + 3) % 4]);
    }
  }
}

TEST_F(ModesAndMarkersTest, MarkerStylesFillTheSetAndTheLabel) {
  struct Case {
    int16_t style;
    const char* markers[4];
    const char* label;
  };
  const Case cases[] = {
      {0, {"[:", ":]", "\x81\x6d:", ":\x81\x6e"}, "[:    "},
      {1, {"[", "]", "\x81\x6d", "\x81\x6e"}, "[     "},
      {2, {"{", "}", "{", "}"}, "{     "},
      {0, {"[:", ":]", "\x81\x6d:", ":\x81\x6e"}, "[:    "},  // back from 2, nothing left over
  };
  // The order of the cases matters, since one system is reused: going from style 0 to 1 shortens
  // the markers, and nothing of the longer ones may remain.
  for (const Case& c : cases) {
    set_marker_style(*system, c.style);
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(system->text.marker_set[i], c.markers[i]) << c.style;
    EXPECT_EQ(label(1), c.label);
  }
}

TEST_F(ModesAndMarkersTest, MarkerStylesCycleThroughAllThree) {
  const char* const labels[] = {"[:    ", "[     ", "{     "};
  for (int16_t start : {0, 1, 2}) {
    system->settings.marker_style = start;
    // Three steps lead back to the starting style, so the wrap from 2 to 0 is met from each start.
    for (int step = 1; step <= 3; ++step) {
      next_marker_style(*system);
      int16_t expected = static_cast<int16_t>((start + step) % 3);
      ASSERT_EQ(system->settings.marker_style, expected);
      EXPECT_EQ(label(1), labels[expected]);
    }
  }
}

}  // namespace
}  // namespace vokri::testing
