/*
 * Turns printer streams and PNG files into the same 1-bit PageImage form, so that tests can
 * compare them dot by dot whatever made them. render_bytes collects our own pages in memory and
 * read_png thresholds a picture from disk; compare_pages, ink_box and ink_in then work on either.
 * The file, shell and directory helpers feed outside programs and fetch their results. They report
 * trouble through return values, while read_png throws.
 */
#include "tests/preview/preview_fixture.h"

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vokri::preview::testing {

Rendered render_bytes(const std::string& bytes, const PreviewOptions& options) {
  Rendered result;
  std::istringstream in(bytes);
  std::ostringstream report;
  // The callback copies each page, so the pages outlive the rendering and can be looked at in any
  // order.
  render_stream(
      in, options, [&](const PageImage& page, int) { result.pages.push_back(page); }, report);
  result.report = report.str();
  return result;
}

PageImage read_png(const std::string& path) {
  png_image png;
  // libpng's simplified reader needs a zeroed struct with its version set before the first call.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str()))
    throw std::runtime_error("cannot read " + path);
  // The format is chosen after the header is read and before the buffer is sized, since
  // PNG_IMAGE_SIZE depends on it. libpng then converts any PNG to one grey byte per pixel.
  png.format = PNG_FORMAT_GRAY;
  std::vector<uint8_t> grey(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, grey.data(), 0, nullptr))
    throw std::runtime_error("cannot decode " + path);
  PageImage page;
  page.width = static_cast<int>(png.width);
  page.height = static_cast<int>(png.height);
  // Rows are padded to whole bytes: a width of 3060 gives 383 bytes, the last four bits unused.
  page.stride = (page.width + 7) / 8;
  page.bits.assign(static_cast<size_t>(page.stride) * page.height, 0);
  // The leftmost dot is a byte's top bit: x = 10 sets 0x20 in byte 1. Grey 127 is ink, 128 is
  // paper.
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if (grey[static_cast<size_t>(y) * page.width + x] < 128)
        page.bits[static_cast<size_t>(y) * page.stride + x / 8] |=
            static_cast<uint8_t>(0x80 >> (x % 8));
  return page;
}

DotDiff compare_pages(const PageImage& a, const PageImage& b) {
  DotDiff diff;
  if (a.width != b.width || a.height != b.height) {
    // Pages of different size give -1 rather than 0, so a test that expects a count of 0 fails on
    // them as well.
    diff.count = -1;
    return diff;
  }
  // The count goes up only where the dots differ, and the position is stored only while it was
  // still 0, so it is the topmost difference, leftmost in its row.
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.dot(x, y) != b.dot(x, y) && diff.count++ == 0) {
        diff.first_x = x;
        diff.first_y = y;
      }
  return diff;
}

Box ink_box(const PageImage& page) {
  Box box;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      if (!page.dot(x, y)) continue;
      // The first inked dot has to seed the box, because a minimum taken with the initial -1 would
      // stay -1.
      if (box.x0 < 0) box = {x, y, x + 1, y + 1};
      box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), y + 1};
    }
  return box;
}

int ink_in(const PageImage& page, int x0, int y0, int x1, int y1) {
  int n = 0;
  // The rectangle is cut to the page, so callers may pass bounds beyond its edges.
  for (int y = std::max(0, y0); y < std::min(page.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(page.width, x1); ++x) n += page.dot(x, y);
  return n;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are in the file before a
  // later shell call reads it.
  std::ofstream(path, std::ios::binary) << bytes;
}

int shell(const std::string& command) {
  int status = std::system(command.c_str());
  // A command ended by a signal, or one that could not be started, gives -1, which no exit status
  // can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string scratch_dir(const std::string& name) {
  // The process id keeps test programs running side by side apart. Within one process a second
  // call with the same name empties the first directory.
  auto dir = std::filesystem::temp_directory_path() /
             ("vokri-preview-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

std::string bin_dir() { return std::string(VOKRI_BINARY_DIR) + "/bin"; }
std::string source_dir() { return VOKRI_SOURCE_DIR; }

}  // namespace vokri::preview::testing
