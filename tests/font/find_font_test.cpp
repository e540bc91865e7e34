/*
 * Checks how a font's name leads to a file: as given, along PATH, then in the directories the host
 * adds. Each test sets the environment and the name first and then calls load(), which gives -1
 * when loading returned and the exit code when it ended the program. Fonts with numbered glyphs
 * and fonts without them tell which of two files was taken. A new System is made between loads so
 * that nothing of the earlier font remains.
 */
#include "font/find_font.h"

#include <filesystem>
#include <string>
#include <vector>

#include "tests/font/font_test_support.h"

namespace vokri::testing {
namespace {

// One ';' anywhere makes it the only separator, and ':' separates only when there is none. Empty
// entries are dropped, while a backslash at the end of an entry stays.
TEST(SplitSearchPath, DosAndUnixSeparators) {
  struct Case {
    const char* path;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"/usr/bin:/bin", {"/usr/bin", "/bin"}},
      {"C:\\DOS;C:\\FONTS\\", {"C:\\DOS", "C:\\FONTS\\"}},
      {"C:\\DOS;/a:b", {"C:\\DOS", "/a:b"}},  // with a ';' a ':' belongs to the entry
      {"::/x::", {"/x"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_search_path(c.path), c.entries) << c.path;
}

using FindFont = FontLoadTest;

TEST_F(FindFont, NameFoundOnlyAlongPathIsLoaded) {
  TempFile font(bare_font_bytes({.fill = GlyphFill::NUMBERED}), "han16.bm");
  // In both forms the first directory has no font, so the search has to go on to the second.
  for (std::string path : {"/nonexistent:" + font.directory(), "C:\\NONE;" + font.directory()}) {
    SCOPED_TRACE(path);
    system = std::make_unique<System>(services);
    services.env["PATH"] = path;
    EXPECT_EQ(load(), -1);  // font_file_name is the default "han16.bm"
    EXPECT_EQ(slot(986), numbered_glyph(986));
  }
}

TEST_F(FindFont, NotFoundNamesTheSettingItselfBeforeAnyLoadingMessage) {
  for (std::string name : {"nofont.bm", "/nonexistent/dir/x.bm", ""}) {
    SCOPED_TRACE(name);
    services.console.clear();
    system = std::make_unique<System>(services);
    services.env["PATH"] = "/tmp:/usr/bin";
    use_font(*system, name);
    EXPECT_EQ(load(), 1);
    // The whole output is compared, so a loading message printed before the failure would be
    // caught here.
    EXPECT_EQ(services.console, name + kNotFoundTail);
    EXPECT_FALSE(system->font.loaded);
  }
}

TEST_F(FindFont, DirectoriesAreNotFonts) {
  TempFile font(bare_font_bytes({.fill = GlyphFill::NUMBERED}), "x.bm");
  TempFile decoy("");
  // A directory with the font's own name, placed first on PATH below: the search must pass over it
  // and reach the real file.
  std::filesystem::create_directory(decoy.directory() + "/x.bm");

  use_font(*system, font.directory());  // a name that leads to a directory
  EXPECT_EQ(load(), 1);
  EXPECT_EQ(services.console, "Can't read font file '" + font.directory() + "': Is a directory\n");

  services.console.clear();
  system = std::make_unique<System>(services);
  services.env["PATH"] = decoy.directory() + ":" + font.directory();
  use_font(*system, "x.bm");
  EXPECT_EQ(load(), -1);
  EXPECT_EQ(slot(1), numbered_glyph(1));
}

TEST_F(FindFont, AnAbsoluteNameIsNotLookedForInsideOtherDirectories) {
  TempFile font(bare_font_bytes({}), "f.bm");
  services.env["PATH"] = "/tmp";  // would make /tmp/<dir>/f.bm of "/<dir>/f.bm"
  // Cuts the leading "/tmp" off, which relies on TempFile making its files there. The rest still
  // starts with a slash, and only joining it to the PATH entry would find the font.
  const std::string name = font.path().substr(4);
  use_font(*system, name);
  EXPECT_EQ(load(), 1);
  EXPECT_EQ(services.console, name + kNotFoundTail);
}

TEST_F(FindFont, HostDirectoriesComeAfterPath) {
  TempFile on_path(bare_font_bytes({.fill = GlyphFill::NUMBERED}), "f.bm");
  TempFile beside_program(bare_font_bytes({}), "f.bm");
  services.extra_font_dirs = {"", beside_program.directory()};
  use_font(*system, "f.bm");

  // PATH doesn't lead to the font yet, so the one beside the program is loaded and its slot 1 is
  // blank. Once PATH names the other directory, the numbered font must win.
  EXPECT_EQ(load(), -1);
  EXPECT_EQ(slot(1), Glyph{});

  system = std::make_unique<System>(services);
  use_font(*system, "f.bm");
  services.env["PATH"] = on_path.directory();
  EXPECT_EQ(load(), -1);
  EXPECT_EQ(slot(1), numbered_glyph(1));
}

}  // namespace
}  // namespace vokri::testing
