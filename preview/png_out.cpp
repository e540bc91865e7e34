#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "preview/preview.h"

namespace vokri::preview {

std::string page_file_name(const std::string& pattern, int number) {
  std::string n = std::to_string(number);
  size_t at = pattern.find("%d");
  if (at != std::string::npos) return pattern.substr(0, at) + n + pattern.substr(at + 2);
  // No %d: the number goes before the extension, so pages never overwrite.
  size_t dot = pattern.rfind('.');
  size_t slash = pattern.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return pattern + "-" + n;
  return pattern.substr(0, dot) + "-" + n + pattern.substr(dot);
}

namespace {

// libpng reports errors through longjmp; nothing here owns resources that
// the jump would skip but the file, closed by the caller.
bool write_rows(FILE* file, const PageImage& page) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(page.width),
               static_cast<png_uint_32>(page.height), 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  auto per_metre = static_cast<png_uint_32>(page.dpi / 0.0254 + 0.5);
  png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  png_set_invert_mono(png);  // ink is 1 in the page, black is 0 in a grey PNG
  for (int y = 0; y < page.height; ++y)
    png_write_row(png, &page.bits[static_cast<size_t>(y) * page.stride]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

// libpng's writes go through the FILE, so a failed one leaves its errno.
std::string write_page_png(const std::string& path, const PageImage& page) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return "can't write " + path + ": " + std::strerror(errno);
  errno = 0;
  bool ok = write_rows(file, page);
  int write_errno = errno;
  bool closed = std::fclose(file) == 0;
  if (!closed && !write_errno) write_errno = errno;
  if (ok && closed) return "";
  return "can't write " + path + ": " + std::strerror(write_errno ? write_errno : EIO);
}

}  // namespace vokri::preview
