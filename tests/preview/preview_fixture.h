// Helpers of the preview tests: streams rendered to pages kept in memory,
// 1-bit pictures read back, and the programs they compare against.
#pragma once

#include <string>
#include <vector>

#include "preview/preview.h"

namespace vokri::preview::testing {

struct Rendered {
  std::vector<PageImage> pages;
  std::string report;
};

Rendered render_bytes(const std::string& bytes, const PreviewOptions& options);

// A PNG read back as dots, ink where the picture is darker than mid-grey.
PageImage read_png(const std::string& path);

// Positions of the dots that differ between two pages of one size.
struct DotDiff {
  int count = 0;
  int first_x = -1;
  int first_y = -1;
};
DotDiff compare_pages(const PageImage& a, const PageImage& b);

// The smallest box around the page's ink, ends exclusive; all -1 when blank.
struct Box {
  int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
  bool operator==(const Box&) const = default;
};
Box ink_box(const PageImage& page);

// Inked dots within [x0, x1) x [y0, y1).
int ink_in(const PageImage& page, int x0, int y0, int x1, int y1);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
// Runs a shell command line; returns its exit status.
int shell(const std::string& command);
// A fresh directory for one test's files.
std::string scratch_dir(const std::string& name);

std::string bin_dir();
std::string source_dir();

}  // namespace vokri::preview::testing
