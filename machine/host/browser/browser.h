// The emulated PC on a web page: keys from the page's key events (down and
// up, so the BIOS Shift flags follow the Shift keys), the monitor's pixels
// and recognised characters to the page, printer bytes kept for the print
// preview. The page itself (JavaScript) sits behind PageLink, so that the
// host runs natively in tests as it runs in WebAssembly.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/host/browser/table_code_pages.h"
#include "machine/host/monitor/monitor.h"
#include "machine/pc/pc.h"

namespace vokri {

// The monitor as the page shows it: RGBA pixels, and each row's characters
// for the transparent text over the canvas.
struct PagePicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, opaque
  int columns = 0;
  int rows = 0;
  int cell_height = 0;
  // Rows whose text changed since the last picture, and their texts: one
  // character a cell, a double-width character followed by kWideMark.
  std::vector<int> changed_rows;
  std::vector<std::string> row_texts;
};

inline constexpr char kWideMark = '\x01';

// What the page does for the host.
class PageLink {
 public:
  virtual ~PageLink() = default;
  // Waits for a key while the browser runs on; nothing when the page ends
  // the run (another text opened).
  virtual std::optional<PcKey> wait_key() = 0;
  // A key typed and not yet taken, without waiting.
  virtual std::optional<PcKey> typed_key() = 0;
  virtual void drop_keys() = 0;
  // INT 16h 02h as the page's Shift keys are now.
  virtual uint8_t shift_flags() = 0;
  // Lets the browser paint and take events until its next display frame;
  // false when the page ends the run.
  virtual bool next_frame() = 0;
  virtual void show(const PagePicture& picture) = 0;
  // The system waits for a key (true) or works (false); `held_reads`: the
  // reads of the Shift flags that found Shift held since the last key.
  virtual void set_waiting(bool waiting, int held_reads) = 0;
};

// The PC key that a key event's `key` value (KeyboardEvent.key, or one
// character typed through the input method) stands for, as the terminal
// host gives it: nothing for keys a PC keyboard sends nothing for.
std::optional<PcKey> pc_key_of_dom(std::string_view key);

// The monitor's pixels as RGBA in the VGA palette, into `rgba` (resized).
void monitor_rgba(const Pc& pc, std::vector<uint8_t>& rgba);

// A run ended by the page.
inline constexpr int kExitPageEnded = 130;

class BrowserHost final : public PcHost {
 public:
  BrowserHost(PageLink& page, std::string data_directory);
  ~BrowserHost() override;

  void attach(const Pc& pc, Monitor& monitor);
  // The last picture of a run.
  void finish();
  // What the system wrote before it first touched the screen (its usage
  // and its messages), as UTF-8.
  std::string messages() const;
  const std::string& printer_bytes() const { return printer_; }

  void console_output(uint8_t byte) override;
  uint8_t shift_flags() override;
  void flush_keys() override;
  PcKey wait_key() override;
  bool key_waiting() override;
  void printer_output(uint8_t byte) override { printer_.push_back(static_cast<char>(byte)); }
  uint16_t code_page_code(char32_t character, CodePage page) override {
    return code_pages_.code(character, page);
  }
  std::vector<std::string> font_directories() override { return {data_directory_}; }

 private:
  void present();
  void take_typed();

  PageLink& page_;
  std::string data_directory_;
  const Pc* pc_ = nullptr;
  Monitor* monitor_ = nullptr;
  PagePicture picture_;
  std::vector<uint64_t> row_versions_;
  std::deque<PcKey> typed_;
  std::string console_;
  std::string printer_;
  int held_reads_ = 0;
  std::chrono::steady_clock::time_point last_frame_{};
  TableCodePages code_pages_;
};

// One run of the system on the page: the PC for the page's screen, the
// system with the command-line words, the monitor; the exit code.
struct PageRun {
  std::vector<std::string> words;
  bool palmtop = false;
  std::string data_directory;  // where han16.bm is
};

struct PageRunResult {
  int exit_code = 0;
  std::string messages;
  std::string printer_bytes;
};

PageRunResult run_on_page(PageLink& page, const PageRun& run);

}  // namespace vokri
