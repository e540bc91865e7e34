// The page's side of the browser host in WebAssembly: PageLink over the
// page's script (Module.page), and the calls the script makes. The system's
// waits suspend the WebAssembly (Asyncify) until the page resumes it.
#include <emscripten.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "convert/converter.h"
#include "machine/host/browser/browser.h"
#include "preview/preview.h"

namespace {

using namespace vokri;

// A key as one number for the script: character, scan code and the
// character typed beside it.
double packed(const PcKey& key) {
  return key.character + key.scan * 256.0 + static_cast<double>(key.text) * 65536.0;
}

std::optional<PcKey> unpacked(double value) {
  if (value < 0) return std::nullopt;
  const auto bits = static_cast<uint64_t>(value);
  return PcKey{static_cast<uint8_t>(bits & 0xFF), static_cast<uint8_t>(bits >> 8 & 0xFF),
               static_cast<char32_t>(bits >> 16)};
}

EM_ASYNC_JS(double, page_wait_key, (), { return await Module.page.waitKey(); });
EM_JS(double, page_typed_key, (), { return Module.page.typedKey(); });
EM_JS(void, page_drop_keys, (), { Module.page.dropKeys(); });
EM_JS(int, page_shift_flags, (), { return Module.page.shiftFlags(); });
EM_ASYNC_JS(int, page_next_frame, (), { return await Module.page.nextFrame(); });
EM_JS(void, page_set_waiting, (int waiting, int held_reads),
      { Module.page.setWaiting(waiting != 0, held_reads); });
EM_JS(void, page_show,
      (const uint8_t* rgba, int width, int height, int columns, int rows, int cell_height,
       const char* texts),
      {
        Module.page.show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, columns,
                         rows, cell_height, UTF8ToString(texts));
      });

class ScriptPage final : public PageLink {
 public:
  std::optional<PcKey> wait_key() override { return unpacked(page_wait_key()); }
  std::optional<PcKey> typed_key() override { return unpacked(page_typed_key()); }
  void drop_keys() override { page_drop_keys(); }
  uint8_t shift_flags() override { return static_cast<uint8_t>(page_shift_flags()); }
  bool next_frame() override { return page_next_frame() != 0; }
  void set_waiting(bool waiting, int held_reads) override {
    page_set_waiting(waiting ? 1 : 0, held_reads);
  }
  // Changed rows as lines of "row TAB text" (the texts hold no controls).
  void show(const PagePicture& picture) override {
    std::string texts;
    for (size_t i = 0; i < picture.changed_rows.size(); ++i)
      texts += std::to_string(picture.changed_rows[i]) + "\t" + picture.row_texts[i] + "\n";
    page_show(picture.rgba.data(), picture.width, picture.height, picture.columns, picture.rows,
              picture.cell_height, texts.c_str());
  }
};

std::vector<std::string> lines_of(const char* text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; std::getline(in, word);) words.push_back(word);
  return words;
}

// sysexits' EX_SOFTWARE, as the terminal's vokri.
constexpr int kInternalError = 70;
PageRunResult last_run;
std::vector<preview::PageImage> pages;
std::string preview_report;
std::string conversion_report;

class StringSink final : public convert::ByteSink {
 public:
  bool write(const char* bytes, size_t size) override {
    text.append(bytes, size);
    return true;
  }
  std::string text;
};

// The option words that vokri-conv takes too (the text mode and the marker
// style), as it judges them.
std::vector<std::string> converter_words(const std::vector<std::string>& words) {
  std::vector<std::string> kept;
  for (const std::string& word : words) {
    std::string error;
    if (word.size() > 1 && word[0] == '-' && convert::parse_convert_options({word}, error))
      kept.push_back(word);
  }
  return kept;
}

}  // namespace

extern "C" {

// Words one a line; the exit code. The page calls it as an async function.
EMSCRIPTEN_KEEPALIVE int vokri_run(const char* words, int palmtop, const char* data_directory) {
  ScriptPage page;
  try {
    last_run = run_on_page(page, PageRun{lines_of(words), palmtop != 0, data_directory});
  } catch (const std::exception& error) {
    // A fault of vokri itself, as the terminal's vokri reports one.
    last_run = PageRunResult{kInternalError, std::string("vokri: ") + error.what() + "\n", {}};
  }
  return last_run.exit_code;
}

EMSCRIPTEN_KEEPALIVE const char* vokri_messages() { return last_run.messages.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* vokri_printer_data() { return last_run.printer_bytes.data(); }
EMSCRIPTEN_KEEPALIVE int vokri_printer_size() {
  return static_cast<int>(last_run.printer_bytes.size());
}

// The text as vokri-conv reads it, into `output`; vokri-conv's exit code.
EMSCRIPTEN_KEEPALIVE int vokri_save_utf8(const char* words, const char* text, const char* output) {
  std::vector<std::string> args = converter_words(lines_of(words));
  args.push_back("--");
  args.push_back(text);
  StringSink sink;
  std::ostringstream report;
  const int code = convert::run_converter(args, sink, report);
  conversion_report = report.str();
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out << sink.text;
  return out ? code : 1;
}

EMSCRIPTEN_KEEPALIVE const char* vokri_conversion_report() { return conversion_report.c_str(); }

// The last run's printer bytes as vokri-preview renders them; the pages.
EMSCRIPTEN_KEEPALIVE int vokri_render_pages() {
  pages.clear();
  std::istringstream in(last_run.printer_bytes);
  std::ostringstream report;
  preview::render_stream(
      in, preview::PreviewOptions{},
      [](const preview::PageImage& page, int) { pages.push_back(page); }, report);
  preview_report = report.str();
  return static_cast<int>(pages.size());
}

EMSCRIPTEN_KEEPALIVE const char* vokri_preview_report() { return preview_report.c_str(); }

// Width, height, dots per inch and bytes a row of page `index`.
EMSCRIPTEN_KEEPALIVE int vokri_page_size(int index, int what) {
  const preview::PageImage& page = pages.at(static_cast<size_t>(index));
  const int values[] = {page.width, page.height, page.dpi, page.stride};
  return values[what];
}

// One bit a dot, 1 is ink, the leftmost dot of a byte in its top bit.
EMSCRIPTEN_KEEPALIVE const uint8_t* vokri_page_bits(int index) {
  return pages.at(static_cast<size_t>(index)).bits.data();
}

EMSCRIPTEN_KEEPALIVE double vokri_key_of(const char* key) {
  std::optional<PcKey> pc_key = pc_key_of_dom(key);
  return pc_key ? packed(*pc_key) : -1;
}

}  // extern "C"

int main() { return 0; }
