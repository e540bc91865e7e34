/*
 * Carries out a program's console, port, video memory, BIOS and DOS calls and shows the resulting
 * screen to a host. Console bytes go through the decoder to the console, and cell changes come
 * back to Devices, which draws and marks them. CPU writes to video memory are combined with the
 * registers and latches, stored in ram, and mark the cells they alter. Drawings may wait in the
 * renderer, so they are flushed before video memory is read. `changed` gathers console changes for
 * tell_host, while `writes_told` holds a run of video writes to one notice until the host looks.
 */
#include "machine/pc/pc.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "machine/hardware.h"
#include "machine/pc/devices.h"
#include "machine/pc/geometry.h"
#include "machine/pc/keyboard.h"
#include "machine/pc/line_input.h"

namespace vokri {
namespace {

using hw::kVgaSegment;
constexpr uint16_t kCgaSegment = hw::kPalmtopEvenBank;  // both banks, BA00h = B800h + 2000h

// The offset within a 64 KiB window of segment `base` that segment:offset
// reaches, when it falls inside that window.
std::optional<uint16_t> window_offset(uint16_t base, uint16_t segment, uint16_t offset) {
  // The segment may lie up to 0FFFh above the base, and the sum wraps at 64 KiB. With base B800h,
  // BA00h:0010h gives 200h * 16 + 10h = 2010h.
  if (segment < base || segment >= base + 0x1000) return std::nullopt;
  return static_cast<uint16_t>((segment - base) * 16u + offset);
}

// The palmtop's CGA scans a byte a column whatever its Offset register says.
ScanLayout layout_of(const PcConfig& c) {
  const int pitch = c.palmtop ? c.columns : c.bytes_per_line;
  return ScanLayout{c.vram_start, static_cast<uint32_t>(pitch), c.palmtop};
}

}  // namespace

// Members are built in the order the struct declares them, whatever the order written here:
// graphics must stay ahead of set_reset_colour, and ram, video_cells and console ahead of the
// renderer that is given them.
Pc::Devices::Devices(const PcConfig& resolved)
    : config(resolved),
      ram(layout_of(resolved)),
      video_cells(layout_of(resolved), resolved.columns, resolved.rows, resolved.cell_height),
      marks(resolved.columns, resolved.rows),
      set_reset_colour(set_reset_word(graphics)),
      console(resolved.columns, resolved.rows, *this),
      renderer(console, ram, resolved.cell_height, video_cells.exact()) {
  note_writes_mode();
}

inline void Pc::Devices::cell_changed(int row, int column) {
  changed = true;
  // Where scan lines overlap, a cell's pixels show in other cells too, and
  // every drawing is made at once.
  if (!renderer.deferred()) {
    renderer.render(row, column);
    marks.mark_everything();
    return;
  }
  // Cells are numbered row by row: with 80 columns, row 2, column 5 is cell 165.
  const size_t at = static_cast<size_t>(row * config.columns + column);
  renderer.render_cell(at);
  marks.mark_cell_at(at, row);
}

// Nothing is drawn or marked for the cursor; the flag alone gets the host told, and it can ask
// cursor() for the new place.
inline void Pc::Devices::cursor_moved() { changed = true; }

void Pc::Devices::all_cells_changed() {
  renderer.render_all();
  marks.mark_everything();
  changed = true;
}

void Pc::Devices::span_moved(int from, int to, int left, int right) {
  renderer.move_span(from, to, left, right);
  // Marks can follow the moved cells only where scan lines do not overlap; elsewhere the move may
  // show in other cells too.
  if (video_cells.exact()) {
    marks.move_span(from, to, left, right);
  } else {
    marks.mark_everything();
  }
  changed = true;
}

template <bool kPalmtop, typename Differs>
inline void Pc::Devices::video_written(uint16_t offset, Differs differs) {
  // Set for a write anywhere in the window, even one that belongs to no cell or stores what was
  // already there.
  touched = true;
  if (!video_cells.exact()) {
    if (differs()) marks.mark_everything();
    return;
  }
  auto spot = video_cells.spot_of<kPalmtop>(offset);
  if (!spot) return;
  // Over a drawing that still waits, the stored byte says nothing (and the
  // painter's writes need not read it).
  if (renderer.replaced(spot->cell, spot->line_bit) || differs())
    marks.mark_cell_at(spot->cell, spot->row);
}

// Call only with `fast_writes` on: it guarantees that there is a set_reset_colour to dereference
// and that the layout is exact. Setting `touched` is left to the callers.
inline void Pc::Devices::set_reset_store(uint16_t offset) {
  const uint32_t written =
      set_reset_write(*set_reset_colour, graphics.bit_mask, plane_word(latches));
  if (auto spot = video_cells.spot_of<false>(offset)) {
    if (renderer.replaced(spot->cell, spot->line_bit) || ram.word(offset) != written)
      marks.mark_cell_at(spot->cell, spot->row);
  }
  // Stored last, because the comparison above needs the old word. Bytes that belong to no cell are
  // stored too, without a mark.
  ram.set_word(offset, written);
}

inline bool Pc::Devices::set_reset_rows(uint16_t offset, uint16_t pitch,
                                        std::span<const uint16_t> rows) {
  const size_t count = rows.size();
  // A count of 0 has to stop here: the shift by 64 - count below would be by 64, which is
  // undefined. The cell height check then keeps count at 64 or less.
  if (pitch != config.bytes_per_line || count == 0) return false;
  const auto spot = video_cells.pair_spot_of(offset);
  if (!spot || static_cast<size_t>(spot->line) + count > static_cast<size_t>(config.cell_height))
    return false;
  // Over a drawing that still waits, the stored bytes say nothing, and
  // need not be read: the cells change whatever they hold.
  const uint64_t lines = (~uint64_t{0} >> (64 - count)) << spot->line;
  const unsigned replaced = renderer.replaced_pair(spot->cell, lines);
  // 3 means that both cells change whatever they held. The last row's left byte must also lie at
  // FFFEh or below, so that its right byte is still inside the window; a run that wraps goes row
  // by row.
  if (replaced == 3 && offset + (count - 1) * size_t{pitch} < 0xFFFF) {
    ram.set_masked_pairs(offset, pitch, rows, *set_reset_colour, plane_word(latches));
    marks.mark_pair_at(spot->cell, spot->row);
  } else {
    set_reset_rows_each(offset, rows, spot->cell, spot->row, (replaced & 1) != 0,
                        (replaced & 2) != 0);
  }
  // Both registers are left set whichever way the rows were stored, so a later write to the data
  // port goes to the bit mask until another index is chosen.
  graphics.index = hw::GC_BIT_MASK;
  graphics.bit_mask = 0xFF;
  return true;
}

void Pc::Devices::set_reset_rows_each(uint16_t offset, std::span<const uint16_t> rows, size_t cell,
                                      int row, bool left_changed, bool right_changed) {
  const bool compare = !(left_changed && right_changed);
  // Both bytes of a row at once: the left cell's planes in the low half.
  const uint64_t colour = uint64_t{*set_reset_colour} * 0x1'0000'0001u;
  // The multiplication copies the 32-bit plane word into both halves, one for each cell.
  const uint64_t latched = uint64_t{plane_word(latches)} * 0x1'0000'0001u;
  for (const uint16_t word : rows) {
    // The low byte of a row's word masks the left cell and the high byte the right, each repeated
    // for four planes: 0FF0h gives F0F0F0F0h in the low half and 0F0F0F0Fh in the high half.
    const uint64_t mask = ((word & 0xFFu) | uint64_t{word & 0xFF00u} << 24) * 0x0101'0101u;
    // Bits set in the mask take the colour; the others take the latches, not what the memory holds
    // now.
    const uint64_t written = (colour & mask) | (latched & ~mask);
    if (offset == 0xFFFF) {
      // The right byte wraps to the window's start.
      const auto left = static_cast<uint32_t>(written);
      const auto right = static_cast<uint32_t>(written >> 32);
      if (compare) {
        left_changed |= ram.word(offset) != left;
        right_changed |= ram.word(0) != right;
      }
      ram.set_word(offset, left);
      ram.set_word(0, right);
    } else {
      if (compare) {
        const uint64_t differs = ram.word_pair(offset) ^ written;
        // The flags add up over the rows: one differing row is enough to mark the cell after the
        // loop.
        left_changed |= static_cast<uint32_t>(differs) != 0;
        right_changed |= (differs >> 32) != 0;
      }
      ram.set_word_pair(offset, written);
    }
    offset = static_cast<uint16_t>(offset + config.bytes_per_line);
  }
  if (left_changed) marks.mark_cell_at(cell, row);
  if (right_changed) marks.mark_cell_at(cell + 1, row);
}

// Has to run again after each change of set_reset_colour, since the fast paths dereference it on
// the strength of this flag alone.
void Pc::Devices::note_writes_mode() {
  fast_writes = !config.palmtop && video_cells.exact() && set_reset_colour.has_value();
}

bool Pc::Devices::memory_write(uint16_t segment, uint16_t offset, uint8_t value) {
  if (config.palmtop) {
    auto at = window_offset(kCgaSegment, segment, offset);
    if (!at) return false;
    // Goes before the store, as the lambda compares the new value with the old byte.
    video_written<true>(*at, [&] { return ram.at(0, *at) != value; });
    ram.at(0, *at) = value;
    return true;
  }
  auto at = window_offset(kVgaSegment, segment, offset);
  if (!at) return false;
  vga_memory_write(*at, value);
  return true;
}

inline void Pc::Devices::vga_memory_write(uint16_t offset, uint8_t value) {
  const uint32_t latched = plane_word(latches);
  // With a set_reset_colour the CPU's value plays no part: colour, bit mask and latches settle
  // every plane. Otherwise the value goes through vga_write_any with the registers.
  const uint32_t written = set_reset_colour
                               ? set_reset_write(*set_reset_colour, graphics.bit_mask, latched)
                               : plane_word(vga_write_any(graphics, latches, value));
  video_written<false>(offset, [&] { return ram.word(offset) != written; });
  ram.set_word(offset, written);
}

Pc::Pc(const PcConfig& config, PcHost& host)
    : devices_(std::make_unique<Devices>(resolve_config(config))),
      keyboard_(std::make_unique<Keyboard>(host)),
      host_(host) {}

// Defined here, where Devices and Keyboard are complete types, as unique_ptr needs in order to
// delete them.
Pc::~Pc() = default;

void Pc::tell_host() {
  if (!devices_->changed) return;
  // Both flags are cleared before the call, so that a change made while the host handles it is not
  // wiped out afterwards.
  devices_->changed = false;
  devices_->writes_told = false;
  host_.screen_changed();
}

inline void Pc::write_to_console(uint8_t byte) {
  host_.console_output(byte);
  Devices& d = *devices_;
  if (d.decoder.is_plain_character(byte)) {
    d.console.put_character_to(d, byte);
  } else {
    d.console.apply(d.decoder.feed(byte));
  }
  tell_host();
}

void Pc::console_write(uint8_t byte) { write_to_console(byte); }

// The host hears of the run before it and of its changes after it: it
// would see nothing of the PC's screen between the bytes.
void Pc::console_write_bytes(std::string_view bytes) {
  host_.console_output_bytes(bytes);
  Devices& d = *devices_;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const uint8_t* const end = p + bytes.size();
  while (p < end) {
    if (!d.decoder.is_plain_character(*p)) {
      d.console.apply(d.decoder.feed(*p++));
      continue;
    }
    // Plain characters leave the decoder as it is.
    do {
      d.console.put_character_to(d, *p++);
    } while (p < end && d.decoder.is_plain_character(*p));
  }
  tell_host();
}

void Pc::console_clear() {
  devices_->touched = true;
  // A lead byte still waiting for its second half is dropped, or the first byte after the clear
  // would be paired with it.
  devices_->decoder.forget_lead();
  devices_->console.clear();
  tell_host();
}

std::optional<std::string> Pc::environment(const std::string& name) {
  return host_.environment(name);
}

int Pc::standard_input() { return host_.standard_input(); }

void Pc::port_out8(uint16_t port, uint8_t value) { devices_->port_out(port, value); }

// OUT DX, AX: the low byte to the port, the high byte to the next.
void Pc::port_out16(uint16_t port, uint16_t value) {
  Devices& d = *devices_;
  const auto index = static_cast<uint8_t>(value & 0x0F);
  const auto data = static_cast<uint8_t>(value >> 8);
  if (port != hw::kGraphicsIndex) {
    d.port_out_word(port, value);
    return;
  }
  d.graphics.index = index;
  // The glyph painter's every byte: index and data of the bit mask at once.
  if (index == hw::GC_BIT_MASK) {
    // Stored without set_graphics, so set_reset_colour and fast_writes are not worked out again:
    // neither may come to depend on the bit mask.
    d.graphics.bit_mask = data;
    return;
  }
  // The painter's mode and Set/Reset before every glyph, mostly as they were.
  if (index < d.last_written.size() && d.last_written[index] == data) return;
  // A register's first write always gets here: last_written starts at -1, which no byte equals.
  d.set_graphics(index, data);
}

uint8_t Pc::port_in8(uint16_t port) { return devices_->port_in(port); }

// The glyph painter's writes take the first branch, with no call to make;
// the host was told of an earlier write, which touched the screen.
void Pc::memory_write8(uint16_t segment, uint16_t offset, uint8_t value) {
  Devices& d = *devices_;
  if (segment == kVgaSegment && d.fast_writes && d.writes_told) {
    d.set_reset_store(offset);
    return;
  }
  write_and_tell(segment, offset, value);
}

void Pc::masked_row_stores(uint16_t segment, uint16_t offset, uint16_t pitch,
                           std::span<const uint16_t> rows) {
  Devices& d = *devices_;
  // fast_writes is tested first, since set_reset_rows dereferences the colour. A refusal has
  // stored nothing, so row_stores_each can take the whole run from its start.
  if (segment == kVgaSegment && d.fast_writes && d.set_reset_rows(offset, pitch, rows)) {
    d.touched = true;
    if (d.writes_told) return;
    d.writes_told = true;
    host_.screen_changed();
    return;
  }
  row_stores_each(segment, offset, pitch, rows);
}

void Pc::row_stores_each(uint16_t segment, uint16_t offset, uint16_t pitch,
                         std::span<const uint16_t> rows) {
  Services::masked_row_stores(segment, offset, pitch, rows);
}

void Pc::write_and_tell(uint16_t segment, uint16_t offset, uint8_t value) {
  Devices& d = *devices_;
  // At the window's own segment the offset is already the place in the window, so this path needs
  // no window_offset and cannot miss.
  if (segment == kVgaSegment && d.fast_writes) {
    d.touched = true;
    d.set_reset_store(offset);
  } else if (!d.memory_write(segment, offset, value)) {
    // A write outside video memory leaves `touched` as it was and the host untold.
    return;
  }
  // Every write in the window is a change; the host hears of the first one
  // it hasn't looked at.
  if (d.writes_told) return;
  d.writes_told = true;
  host_.screen_changed();
}

uint8_t Pc::memory_read8(uint16_t segment, uint16_t offset) {
  Devices& d = *devices_;
  if (d.config.palmtop) {
    auto at = window_offset(kCgaSegment, segment, offset);
    // Waiting drawings go into ram first, or the program would read bytes from before them.
    d.renderer.flush();
    return at ? d.ram.at(0, *at) : 0xFF;
  }
  auto at = window_offset(kVgaSegment, segment, offset);
  if (!at) return 0xFF;
  d.renderer.flush();
  // A read loads the latches from all four planes, whatever value it returns. Later writes take
  // their masked-off bits from there, so a read whose result is thrown away still matters.
  d.latches = plane_bytes(d.ram.word(*at));
  return vga_read(d.graphics, d.latches);
}

uint8_t Pc::bios_data8(uint16_t offset) { return bios_data_byte(devices_->config, offset); }

uint16_t Pc::bios_data16(uint16_t offset) {
  // Low byte first: for 300 columns (012Ch) the byte at kBiosColumns is 2Ch and the next 01h,
  // which join to 012Ch again. The second offset wraps from FFFFh to 0.
  return static_cast<uint16_t>(bios_data8(offset) | bios_data8(static_cast<uint16_t>(offset + 1))
                                                        << 8);
}

void Pc::bios_set_cursor(uint8_t row, uint8_t column) {
  devices_->touched = true;
  devices_->decoder.forget_lead();
  devices_->console.place_cursor(row, column);
  tell_host();
}

void Pc::Devices::bios_scroll(bool up, uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                              uint8_t bottom, uint8_t right) {
  touched = true;
  // Set here whatever the scroll does to the cells, so the tell_host that follows always reaches
  // the host.
  changed = true;
  decoder.forget_lead();
  console.scroll(up, lines, attribute, top, left, bottom, right);
}

void Pc::bios_scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                        uint8_t right) {
  devices_->bios_scroll(true, lines, attribute, top, left, bottom, right);
  tell_host();
}

void Pc::bios_scroll_down(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
                          uint8_t bottom, uint8_t right) {
  devices_->bios_scroll(false, lines, attribute, top, left, bottom, right);
  tell_host();
}

uint8_t Pc::bios_shift_flags() { return host_.shift_flags(); }

void Pc::bios_set_typematic(uint8_t delay, uint8_t rate) {
  // Only kept for typematic() to report; the host is not told.
  devices_->typematic = std::make_pair(delay, rate);
}

uint16_t Pc::bios_palmtop_id() { return devices_->config.palmtop ? hw::kPalmtopId : 0x0000; }

uint8_t Pc::dos_flush_read_key() { return keyboard_->flush_and_read(); }

uint8_t Pc::dos_read_key() { return keyboard_->read(); }

bool Pc::dos_key_waiting() { return keyboard_->key_waiting(); }

void Pc::dos_printer_out(uint8_t byte) { host_.printer_output(byte); }

LineInputResult Pc::dos_line_input(std::u16string& line, size_t max_units) {
  // Takes one key a call, waiting for it if need be; the line lives with the caller, who calls
  // again until the result ends the input.
  return edit_line(line, max_units, keyboard_->read_key());
}

uint16_t Pc::dos_code_page_code(char32_t character, CodePage page) {
  return host_.code_page_code(character, page);
}

std::vector<std::string> Pc::font_directories() { return host_.font_directories(); }

// Does not return: the exception unwinds to whoever catches ProgramEnd.
void Pc::exit_program(int code) { throw ProgramEnd{code}; }

void Pc::report_fatal(std::string_view message) {
  // The host has first claim on the message; the base class reports it only when the host does not
  // keep it.
  if (!host_.keep_fatal_message(message)) Services::report_fatal(message);
}

void Pc::set_key_wait_work(std::function<bool()> step) { host_.set_key_wait_work(std::move(step)); }

const PcConfig& Pc::config() const { return devices_->config; }
int Pc::columns() const { return devices_->config.columns; }
int Pc::rows() const { return devices_->config.rows; }
int Pc::cell_height() const { return devices_->config.cell_height; }
int Pc::bytes_per_line() const { return devices_->config.bytes_per_line; }

const Cell& Pc::cell(int row, int column) const {
  // Static, so that the reference given for a place off the screen stays valid after the return.
  static const Cell outside{};
  if (row < 0 || row >= rows() || column < 0 || column >= columns()) return outside;
  return devices_->console.cell(row, column);
}

// Unlike cell(), this checks nothing: row must be from 0 to rows() - 1. The pointer lasts only
// until set_screen replaces the devices.
const Cell* Pc::row_cells(int row) const { return &devices_->console.cell(row, 0); }

// Column first, then row: the other way round from bios_set_cursor.
std::pair<int, int> Pc::cursor() const {
  return {devices_->console.cursor_column(), devices_->console.cursor_row()};
}

uint8_t Pc::attribute() const { return devices_->console.attribute(); }

int Pc::pixel_width() const { return columns() * 8; }
int Pc::pixel_height() const { return rows() * cell_height(); }

uint8_t Pc::pixel(int x, int y) const {
  if (x < 0 || x >= pixel_width() || y < 0 || y >= pixel_height()) return 0;
  // Though the method is const, this draws what still waits and lets the next video write notify
  // the host again.
  devices_->host_looks();
  return devices_->ram.pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}

uint8_t Pc::plane_byte(int plane, uint16_t offset) const {
  if (plane < 0 || plane >= devices_->ram.plane_count()) return 0;
  devices_->host_looks();
  return devices_->ram.at(plane, offset);
}

PlaneBytes Pc::scan_bytes(int column, int y) const {
  PlaneBytes bytes{};
  if (column < 0 || column >= columns() || y < 0 || y >= pixel_height()) return bytes;
  devices_->host_looks();
  const uint16_t offset =
      devices_->ram.offset_of(static_cast<uint32_t>(y), static_cast<uint32_t>(column));
  for (int p = 0; p < devices_->ram.plane_count(); ++p)
    bytes[static_cast<size_t>(p)] = devices_->ram.at(p, offset);
  return bytes;
}

// Unlike scan_bytes, this does not check y, column or count; the caller keeps them within the
// screen.
void Pc::scan_line_offsets(int y, int column, int count, uint8_t* bytes) const {
  devices_->host_looks();
  VideoRam& ram = devices_->ram;
  // A scan line's bytes follow each other, wrapping at 64 KiB.
  const size_t first = ram.offset_of(static_cast<uint32_t>(y), static_cast<uint32_t>(column));
  ram.read_offsets(static_cast<uint16_t>(first), static_cast<size_t>(count), bytes);
}

void Pc::scan_line_words(int y, int lines, int column, int count, const uint8_t** words) const {
  devices_->host_looks();
  const VideoRam& ram = devices_->ram;
  for (int line = 0; line < lines; ++line) {
    const size_t first =
        ram.offset_of(static_cast<uint32_t>(y + line), static_cast<uint32_t>(column));
    // One pointer cannot cover a run that wraps. From FFF0h, 16 columns end exactly at 10000h and
    // are given; 80 would reach 10040h and get nullptr, so callers must test each entry.
    words[line] = first + static_cast<size_t>(count) > 0x10000
                      ? nullptr
                      : ram.words(static_cast<uint16_t>(first));
  }
}

const ChangeMarks& Pc::changes() const {
  // Reading the marks counts as looking, so the next video write is told again; no pixels are
  // handed out, so nothing is flushed.
  devices_->writes_told = false;
  return devices_->marks;
}

uint16_t Pc::vram_start() const { return devices_->config.vram_start; }

uint8_t Pc::graphics_register(uint8_t index) const {
  return vokri::graphics_register(devices_->graphics, index);
}

std::optional<std::pair<uint8_t, uint8_t>> Pc::typematic() const { return devices_->typematic; }

bool Pc::screen_touched() const { return devices_->touched; }

void Pc::set_screen(const PcConfig& config) {
  bool touched = devices_->touched;
  const uint64_t generation = devices_->marks.generation();
  // The new devices are complete before the old ones go, so a config that resolve_config refuses
  // leaves the present screen in place. Registers, latches, typematic setting and decoder start
  // afresh; only the two values saved above carry over. References and pointers got earlier from
  // config(), cell(), row_cells() or changes() must not be used after this.
  devices_ = std::make_unique<Devices>(resolve_config(config));
  devices_->touched = touched;
  // For hosts, all of the new screen is a change after all they have seen.
  devices_->marks.start_after(generation);
  devices_->changed = true;
  tell_host();
}

}  // namespace vokri
