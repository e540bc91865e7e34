/*
 * Copies the monitor's pixels into an indexed image, each as a colour number from 0 to 15.
 */
#include "machine/host/monitor/png_writer.h"

namespace vokri {

IndexedImage monitor_image(const Pc& pc) {
  IndexedImage image;
  image.width = pc.pixel_width();
  image.height = pc.pixel_height();
  image.pixels.reserve(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  // Row by row, so pixel (x, y) lands at y * width + x.
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) image.pixels.push_back(pc.pixel(x, y) & 0x0F);
  return image;
}

}  // namespace vokri
