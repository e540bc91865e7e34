/*
 * Checks an indexed image, then has libpng's simplified API write it as a colour-mapped PNG;
 * failures come back as text.
 */
#include "machine/host/monitor/png_writer.h"

#include <png.h>

#include <cstring>

namespace vokri {

std::string write_png(const std::string& path, const IndexedImage& image,
                      const Palette16& palette) {
  // The sign tests come first: a negative size cast to size_t would wrap. libpng gets a bare
  // pointer, so a short buffer would be read past its end.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
    return "image size does not match its pixels";
  for (uint8_t p : image.pixels)
    if (p > 15) return "pixel value outside the palette";

  png_image png;
  // libpng needs the fields not set below to be zero.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = static_cast<png_uint_32>(palette.size());
  std::array<uint8_t, 3 * 16> colormap{};
  for (size_t i = 0; i < palette.size(); ++i) {
    colormap[3 * i] = palette[i].red;
    colormap[3 * i + 1] = palette[i].green;
    colormap[3 * i + 2] = palette[i].blue;
  }
  // The row stride is the width: one byte per pixel, no padding.
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), image.width,
                               colormap.data())) {
    std::string error = png.message[0] ? png.message : "cannot write";
    png_image_free(&png);
    return error;
  }
  return {};
}

}  // namespace vokri
