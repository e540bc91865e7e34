// A run's records on a recording Services, for loading fonts in tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "control/system.h"
#include "tests/support/font_writer.h"
#include "tests/support/program_end.h"
#include "tests/support/recording_services.h"
#include "tests/support/system_fixture.h"

namespace vokri::testing {

// Shift_JIS, as the loader prints them.
inline const std::string kLoadingMessage =
    "\x83\x74\x83\x48\x83\x93\x83\x67\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x92\x86\x81\x42"
    "\x82\xbf\x82\xe5\x82\xc1\x82\xc6\x91\xd2\x82\xc1\x82\xbd\x82\xc1\x82\xc4\x82\xe2"
    "\x82\x9f\x81\x42\n";
inline const std::string kNotFoundTail =
    " \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\n";

inline int open_descriptors() {
  int count = 0;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd");
       it != std::filesystem::directory_iterator(); ++it) {
    ++count;
  }
  return count;
}

class FontLoadTest : public SystemTest {
 protected:
  // The exit code, or -1 when load_font returned.
  int load() {
    int before = open_descriptors();
    int code = exit_code_of([&] { load_font(*system); });
    EXPECT_EQ(open_descriptors(), before) << "the font file stayed open";
    return code;
  }
  int load(const TempFile& font) {
    use_font(*system, font);
    return load();
  }
  const Glyph& slot(int s) const { return system->font.glyph_store[static_cast<size_t>(s)]; }
};

}  // namespace vokri::testing
