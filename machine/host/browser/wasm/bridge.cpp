// The page's side of the browser host in WebAssembly: PageLink over the
// page's script (Module.page), and the calls the script makes. The system's
// waits suspend the WebAssembly (Asyncify) until the page resumes it.
#include <emscripten.h>

#include <sstream>
#include <string>
#include <vector>

#include "machine/host/browser/browser.h"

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

PageRunResult last_run;

}  // namespace

extern "C" {

// Words one a line; the exit code. The page calls it as an async function.
EMSCRIPTEN_KEEPALIVE int vokri_run(const char* words, int palmtop, const char* data_directory) {
  ScriptPage page;
  last_run = run_on_page(page, PageRun{lines_of(words), palmtop != 0, data_directory});
  return last_run.exit_code;
}

EMSCRIPTEN_KEEPALIVE const char* vokri_messages() { return last_run.messages.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* vokri_printer_data() { return last_run.printer_bytes.data(); }
EMSCRIPTEN_KEEPALIVE int vokri_printer_size() {
  return static_cast<int>(last_run.printer_bytes.size());
}

EMSCRIPTEN_KEEPALIVE double vokri_key_of(const char* key) {
  std::optional<PcKey> pc_key = pc_key_of_dom(key);
  return pc_key ? packed(*pc_key) : -1;
}

}  // extern "C"

int main() { return 0; }
