// vokri-preview's run: the input opened and checked, the pages rendered
// into the outputs, and every failure told with its reason.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>

#include "preview/preview.h"

namespace vokri::preview {

namespace {

// Thrown by the page sink once an output has failed: the rest is not drawn.
struct OutputFailed {};

// The stream's file, open for reading, and what it is on the disk.
struct Input {
  // Stays -1 when the caller supplies a stream; run_preview picks its source by this.
  int fd = -1;
  bool own_fd = false;
  bool regular = false;
  // Its device and inode numbers are what is_input compares.
  struct stat identity {};
  std::string shown;
  ~Input() {
    if (own_fd) ::close(fd);
  }
};

// Opens the input; returns an error or "".
std::string open_input(const PreviewCommand& command, bool given_stream, Input& input) {
  bool from_file = !command.input.empty() && command.input != "-";
  input.shown = from_file ? command.input : "standard input";
  if (from_file) {
    input.fd = ::open(command.input.c_str(), O_RDONLY | O_CLOEXEC);
    if (input.fd < 0) return "can't open " + input.shown + ": " + std::strerror(errno);
    input.own_fd = true;
  } else if (!given_stream) {
    input.fd = 0;
  }
  // A caller's stream has no descriptor to examine. `regular` stays false, so no output is ever
  // taken for the input.
  if (input.fd < 0) return "";
  if (::fstat(input.fd, &input.identity) != 0)
    return "can't read " + input.shown + ": " + std::strerror(errno);
  // Opening a directory for reading succeeds, so it is caught here, before an output is created.
  if (S_ISDIR(input.identity.st_mode))
    return "can't read " + input.shown + ": " + std::strerror(EISDIR);
  input.regular = S_ISREG(input.identity.st_mode);
  return "";
}

// An output that is the input's own file would destroy it before it is read.
bool is_input(const Input& input, const std::string& path) {
  // Sharing a terminal or another device between input and output destroys nothing, so only
  // regular files matter.
  if (!input.regular) return false;
  struct stat out {};
  // stat follows links, so another name for the same file is still recognised. A path that doesn't
  // exist yet can't be the input.
  bool found = path == "-" ? ::fstat(1, &out) == 0 : ::stat(path.c_str(), &out) == 0;
  return found && out.st_dev == input.identity.st_dev && out.st_ino == input.identity.st_ino;
}

std::string same_file_error(const Input& input, const std::string& path) {
  return "the output " + (path == "-" ? std::string("(standard output)") : path) +
         " is the input " + input.shown + "; nothing written";
}

std::string paper_words(const PaperSheet& paper) {
  std::string size = length_text(paper.width_in) + " x " + length_text(paper.height_in) + " in";
  return paper.name.empty() ? size + " paper" : paper.name + " (" + size + ")";
}

void report_scale(const PreviewOptions& options, const PaperSheet& paper, std::ostream& report) {
  Placement place = place_form(options.page_width_in, options.page_length_in, paper);
  if (place.scale >= 1) return;
  char percent[16];
  // Rounded down, so a reduced form is never reported as 100.0%: a scale of 0.9996 shows as 99.9%.
  std::snprintf(percent, sizeof percent, "%.1f%%", std::floor(place.scale * 1000) / 10);
  report << "vokri-preview: the " << length_text(options.page_width_in) << " x "
         << length_text(options.page_length_in) << " in form is scaled to " << percent << " to fit "
         << paper_words(paper) << " inside " << length_text(paper.margin_in) << " in margins\n";
}

}  // namespace

// Returns 0 when all went well, 2 when the margin leaves no room, and 1 for other failures. The
// checks come before PdfWriter is made because it opens its file with "wb", which empties an
// existing one.
int run_preview(const PreviewCommand& command, std::ostream& report, std::istream* standard_input) {
  Input input;
  std::string error = open_input(command, standard_input != nullptr, input);
  if (!error.empty()) {
    report << "vokri-preview: " << error << '\n';
    return 1;
  }
  std::vector<std::string> outputs;
  if (!command.pdf_path.empty()) outputs.push_back(command.pdf_path);
  // Only the first page's name is tested up front, as the number of pages isn't known yet; the
  // sink tests each name again before writing.
  if (!command.png_pattern.empty()) outputs.push_back(page_file_name(command.png_pattern, 1));
  for (const std::string& path : outputs) {
    if (is_input(input, path)) {
      report << "vokri-preview: " << same_file_error(input, path) << '\n';
      return 1;
    }
  }
  PaperSheet paper = command.paper ? *command.paper : default_paper();
  if (command.margin_in) paper.margin_in = *command.margin_in;
  if (std::string bad_sheet = sheet_error(paper); !bad_sheet.empty()) {
    report << "vokri-preview: " << bad_sheet << '\n';
    return 2;
  }
  std::unique_ptr<PdfWriter> pdf;
  if (!command.pdf_path.empty()) {
    pdf = std::make_unique<PdfWriter>(command.pdf_path, paper);
    error = pdf->error();
    if (!error.empty()) {
      report << "vokri-preview: " << error << '\n';
      return 1;
    }
    report_scale(command.options, paper, report);
  }
  // Leaves its reason in the outer `error` and then throws, since a sink has no return value with
  // which to stop the rendering.
  auto sink = [&](const PageImage& page, int number) {
    if (pdf) pdf->add_page(page);
    if (pdf && !(error = pdf->error()).empty()) throw OutputFailed{};
    if (command.png_pattern.empty()) return;
    std::string name = page_file_name(command.png_pattern, number);
    error = is_input(input, name) ? same_file_error(input, name) : write_page_png(name, page);
    if (!error.empty()) throw OutputFailed{};
  };
  FdInput file_bytes(input.fd);
  std::istream file_stream(&file_bytes);
  // open_input leaves the descriptor negative only when standard_input is not null, so the
  // dereference is sound.
  std::istream& in = input.fd >= 0 ? file_stream : *standard_input;
  int64_t pages = 0;
  try {
    pages = render_stream(in, command.options, sink, report);
  } catch (const OutputFailed&) {
  }
  // Closed even after a failed page, but the earlier error is the one told, since a close error
  // may only follow from it.
  if (pdf) {
    std::string close_error = pdf->close();
    if (error.empty()) error = close_error;
  }
  if (!error.empty()) {
    report << "vokri-preview: " << error << '\n';
    return 1;
  }
  int code = 0;
  // A read error ends the stream like a normal end, so the pages up to that point have been
  // written; the exit code tells the difference.
  if (file_bytes.error()) {
    report << "vokri-preview: can't read " << input.shown << ": "
           << std::strerror(file_bytes.error()) << '\n';
    code = 1;
  }
  // `pages` counts the whole stream: 1200 pages with a limit of 1000 reports 200 not written, and
  // exits with 1 although the first 1000 are complete.
  if (pages > command.options.max_pages) {
    report << "vokri-preview: the stream makes " << pages << " pages; the first "
           << command.options.max_pages << " are written, the other "
           << pages - command.options.max_pages << " are not (--max-pages)\n";
    code = 1;
  }
  return code;
}

}  // namespace vokri::preview
