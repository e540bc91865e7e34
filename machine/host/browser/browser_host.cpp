/*
 * Runs the emulated PC against the page behind PageLink. run_on_page builds the host first,
 * because the PC takes it, then attaches the PC and monitor and hands control to the system, whose
 * calls drive the rest. Keys move from the page into typed_ and are taken from its front; pixels
 * and changed row texts go out through present(), which does nothing before attach() or before the
 * system has touched the screen. Waiting for a key or a frame lets the page run, and a page that
 * ends the run there is answered by throwing ProgramEnd.
 */
#include "control/system.h"
#include "machine/hardware.h"
#include "machine/host/browser/browser.h"
#include "machine/host/common/charset.h"
#include "machine/host/monitor/png_writer.h"

namespace vokri {

namespace {

// While a print run scrolls by, the page is painted and its events taken
// at most this often.
constexpr auto kPrintFrameInterval = std::chrono::milliseconds(50);

// A cell's character for the text over the canvas: what can be selected
// and copied, so no control characters.
std::string cell_text(char32_t c) {
  // A control becomes a space, not nothing, so that the cell keeps its place in the row; a tab or
  // line feed would also break the "row TAB text" lines sent to the script.
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) c = U' ';
  return utf8_of(c);
}

std::string row_text_of(const Screen& view, int row) {
  std::string text;
  for (int column = 0; column < view.columns; ++column) {
    const char32_t c = view.at(row, column).character;
    if (c == kContinuation) continue;
    text += cell_text(c);
    // A wide character in columns 4 and 5 gives itself and the mark at column 4 and nothing at
    // column 5, so the text still counts one code point a cell.
    if (column + 1 < view.columns && view.at(row, column + 1).character == kContinuation)
      text += kWideMark;
  }
  return text;
}

}  // namespace

BrowserHost::BrowserHost(PageLink& page, std::string data_directory)
    : page_(page), data_directory_(std::move(data_directory)) {}

BrowserHost::~BrowserHost() = default;

void BrowserHost::attach(const Pc& pc, Monitor& monitor) {
  // Only pointers are kept: the PC and the monitor must outlive every later call that paints.
  pc_ = &pc;
  monitor_ = &monitor;
}

void BrowserHost::finish() { present(); }

std::string BrowserHost::messages() const {
  SjisDecoder sjis;
  std::string text;
  for (size_t i = 0; i < console_.size(); ++i) {
    const auto byte = static_cast<uint8_t>(console_[i]);
    if (byte == '\r') continue;
    if (byte == '\n' || byte == '\t') {
      text += static_cast<char>(byte);
      continue;
    }
    // The single-byte reading comes first; a byte without one is tried as a lead. The next byte is
    // consumed only if the pair exists, so a bad lead gives one '?' and its neighbour is still
    // decoded by itself.
    std::optional<char32_t> c = sjis.single(byte);
    if (!c && i + 1 < console_.size()) {
      c = sjis.pair(byte, static_cast<uint8_t>(console_[i + 1]));
      if (c) ++i;
    }
    text += c && !is_unsafe_code_point(*c) ? utf8_of(*c) : "?";
  }
  return text;
}

void BrowserHost::console_output(uint8_t byte) {
  if (!pc_ || !pc_->screen_touched()) console_.push_back(static_cast<char>(byte));
}

// Only the rows whose characters changed go to the text over the canvas.
void BrowserHost::present() {
  if (!pc_ || !pc_->screen_touched()) return;
  last_frame_ = std::chrono::steady_clock::now();
  monitor_rgba(*pc_, picture_.rgba);
  picture_.width = pc_->pixel_width();
  picture_.height = pc_->pixel_height();
  picture_.columns = pc_->columns();
  picture_.rows = pc_->rows();
  picture_.cell_height = pc_->cell_height();
  picture_.changed_rows.clear();
  picture_.row_texts.clear();
  if (monitor_) {
    monitor_->update(*pc_);
    const auto rows = static_cast<size_t>(picture_.rows);
    // A new row count forgets what was sent, so every row whose version is not 0 goes out again.
    if (row_versions_.size() != rows) row_versions_.assign(rows, 0);
    std::optional<Screen> view;
    for (int row = 0; row < picture_.rows; ++row) {
      const uint64_t version = monitor_->row_version(row);
      if (row_versions_[static_cast<size_t>(row)] == version) continue;
      row_versions_[static_cast<size_t>(row)] = version;
      // The view is built at the first changed row and shared by the others; a paint without text
      // changes builds none.
      if (!view) view = view_screen(monitor_->console(), monitor_->glyphs());
      picture_.changed_rows.push_back(row);
      picture_.row_texts.push_back(row_text_of(*view, row));
    }
  }
  page_.show(picture_);
}

void BrowserHost::take_typed() {
  while (auto key = page_.typed_key()) typed_.push_back(*key);
}

// While Shift is held the system repeats its last command without waiting:
// one repeat a display frame, each painted, so that the page sees the
// Shift key let go.
uint8_t BrowserHost::shift_flags() {
  if ((page_.shift_flags() & hw::kEitherShift) == 0) return 0;
  present();
  if (!page_.next_frame()) throw ProgramEnd{kExitPageEnded};
  // The flags are read again because the key may have been let go during the frame. Only reads
  // that still find Shift held are counted, until wait_key() resets the count.
  const uint8_t flags = page_.shift_flags();
  if (flags & hw::kEitherShift) ++held_reads_;
  return flags;
}

void BrowserHost::flush_keys() {
  page_.drop_keys();
  typed_.clear();
}

PcKey BrowserHost::wait_key() {
  take_typed();
  if (typed_.empty()) {
    present();
    page_.set_waiting(true, held_reads_);
    std::optional<PcKey> key = page_.wait_key();
    // Sent before the check for an ended run, so that the page leaves its waiting state in that
    // case too.
    page_.set_waiting(false, held_reads_);
    if (!key) throw ProgramEnd{kExitPageEnded};
    typed_.push_back(*key);
  }
  held_reads_ = 0;
  PcKey key = typed_.front();
  typed_.pop_front();
  return key;
}

bool BrowserHost::key_waiting() {
  take_typed();
  // With no key typed, a call 20 ms after the last paint returns at once; from 50 ms on it paints,
  // gives the browser a frame and collects the keys that arrived meanwhile.
  if (typed_.empty() && std::chrono::steady_clock::now() - last_frame_ >= kPrintFrameInterval) {
    present();
    if (!page_.next_frame()) throw ProgramEnd{kExitPageEnded};
    take_typed();
  }
  return !typed_.empty();
}

void monitor_rgba(const Pc& pc, std::vector<uint8_t>& rgba) {
  const int width = pc.pixel_width();
  const int height = pc.pixel_height();
  const int byte_columns = pc.columns();
  // The loops below write byte_columns * 8 pixels a line without realigning, so width must equal
  // that for the buffer to fit.
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  std::array<uint32_t, 16> colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    const Rgb& c = vga_palette()[i];
    colours[i] = uint32_t{c.red} | uint32_t{c.green} << 8 | uint32_t{c.blue} << 16 | 0xFF000000u;
  }
  const bool palmtop = pc.config().palmtop;
  std::vector<uint8_t> line(static_cast<size_t>(byte_columns) * 4);
  uint8_t* out = rgba.data();
  for (int y = 0; y < height; ++y) {
    pc.scan_line_offsets(y, 0, byte_columns, line.data());
    for (int column = 0; column < byte_columns; ++column) {
      const uint8_t* planes = &line[static_cast<size_t>(column) * 4];
      for (int bit = 7; bit >= 0; --bit) {
        int colour = 0;
        if (palmtop) {
          colour = (planes[0] >> bit) & 1 ? 15 : 0;
        } else {
          // Each plane gives one bit of the colour number: bits 1, 0, 1, 0 in planes 0 to 3 make
          // colour 5. The palmtop reads plane 0 alone, as colour 15 or 0.
          for (int p = 0; p < 4; ++p) colour |= ((planes[p] >> bit) & 1) << p;
        }
        const uint32_t value = colours[static_cast<size_t>(colour)];
        out[0] = static_cast<uint8_t>(value);
        out[1] = static_cast<uint8_t>(value >> 8);
        out[2] = static_cast<uint8_t>(value >> 16);
        out[3] = 0xFF;
        out += 4;
      }
    }
  }
}

PageRunResult run_on_page(PageLink& page, const PageRun& run) {
  PcConfig config;
  if (run.palmtop) {
    config.palmtop = true;
    config.cell_height = 8;
  }
  BrowserHost host(page, run.data_directory);
  Pc pc(config, host);
  auto system = std::make_unique<System>(pc);
  Monitor monitor(system->font);
  host.attach(pc, monitor);
  PageRunResult result;
  result.exit_code = run_system(*system, run.words);
  // Must come while pc and monitor are alive; it shows what changed since the last paint.
  host.finish();
  result.messages = host.messages();
  result.printer_bytes = host.printer_bytes();
  return result;
}

}  // namespace vokri
