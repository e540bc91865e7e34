/*
 * Writes small 16-colour images with write_png and reads them back through libpng to compare each
 * pixel with the VGA palette. write_png reports by string: empty means success, anything else is
 * an error. Each test works in its own temporary directory from the fixture.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "machine/host/monitor/png_writer.h"
#include "tests/support/temp_dir.h"

namespace vokri {
namespace {

struct ReadBack {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool indexed = false;
};

// A file that cannot be opened as PNG gives width 0, and a failed decode keeps the size but
// empties rgb, so the caller's size checks catch both.
ReadBack read_png(const std::string& path) {
  png_image image;
  // libpng's simplified API requires a zeroed structure with the version set before reading
  // begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ReadBack out;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  // The file's own format must be read before the next line overwrites it with the wanted one.
  // Asking for RGB makes libpng expand palette indexes to three bytes a pixel, which
  // PNG_IMAGE_SIZE then counts.
  out.indexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) out.rgb.clear();
  return out;
}

class PngWriter : public ::testing::Test {
 protected:
  vokri::testing::TempDir temp_;
  // Refers into temp_, so it must be declared after it.
  const std::string& dir_ = temp_.path();
};

TEST_F(PngWriter, EveryPixelReadsBackInItsVgaColour) {
  IndexedImage image{16, 3, {}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 16; ++x) image.pixels.push_back(static_cast<uint8_t>((x + y) % 16));
  std::string path = dir_ + "/a.png";
  ASSERT_EQ(write_png(path, image, vga_palette()), "");

  ReadBack back = read_png(path);
  ASSERT_EQ(back.width, 16);
  ASSERT_EQ(back.height, 3);
  EXPECT_TRUE(back.indexed);
  ASSERT_EQ(back.rgb.size(), 16u * 3u * 3u);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 16; ++x) {
      const Rgb& want = vga_palette()[static_cast<size_t>((x + y) % 16)];
      // Three bytes a pixel, row by row: x = 2, y = 1 starts at 3 * (16 + 2) = 54.
      size_t at = static_cast<size_t>(3 * (y * 16 + x));
      EXPECT_EQ(back.rgb[at], want.red) << x << "," << y;
      EXPECT_EQ(back.rgb[at + 1], want.green) << x << "," << y;
      EXPECT_EQ(back.rgb[at + 2], want.blue) << x << "," << y;
    }
  }
}

TEST_F(PngWriter, ThePaletteIsTheStandardVgaOne) {
  const Palette16& p = vga_palette();
  EXPECT_EQ((std::array<int, 3>{p[6].red, p[6].green, p[6].blue}),
            (std::array<int, 3>{0xAA, 0x55, 0}));
  EXPECT_EQ((std::array<int, 3>{p[7].red, p[7].green, p[7].blue}),
            (std::array<int, 3>{0xAA, 0xAA, 0xAA}));
  EXPECT_EQ((std::array<int, 3>{p[9].red, p[9].green, p[9].blue}),
            (std::array<int, 3>{0x55, 0x55, 0xFF}));
  EXPECT_EQ((std::array<int, 3>{p[15].red, p[15].green, p[15].blue}),
            (std::array<int, 3>{0xFF, 0xFF, 0xFF}));
}

TEST_F(PngWriter, FailuresAreReported) {
  IndexedImage image{2, 1, {0, 15}};
  EXPECT_NE(write_png(dir_ + "/no/such/dir.png", image, vga_palette()), "");
  // Two pixels for a 2 by 2 image; the refusal must leave no file behind. The next case uses index
  // 16, one past the palette's end.
  EXPECT_NE(write_png(dir_ + "/b.png", IndexedImage{2, 2, {0, 1}}, vga_palette()), "");
  EXPECT_NE(write_png(dir_ + "/c.png", IndexedImage{2, 1, {0, 16}}, vga_palette()), "");
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/b.png"));
}

}  // namespace
}  // namespace vokri
