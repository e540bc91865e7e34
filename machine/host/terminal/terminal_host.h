// The emulated PC on the user's terminal. Until the system first touches
// the screen, console bytes go to standard output as text in the locale's
// character set (so "vokri -h" leaves its usage where the prompt was); from
// then on the terminal shows the PC's screen, presented as differences
// whenever the system waits for a key and at a bounded rate while it
// prints. Keys come from the terminal, also when the text comes from a
// pipe; printer bytes go to the printer channel.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machine/host/common/code_pages.h"
#include "machine/host/common/printer_channel.h"
#include "machine/host/monitor/monitor.h"
#include "machine/host/terminal/frame.h"
#include "machine/host/terminal/line_mode.h"
#include "machine/host/terminal/terminal_screen.h"
#include "machine/pc/pc.h"

namespace vokri {

class TerminalHost final : public PcHost {
 public:
  TerminalHost();
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // The emulated screen for this terminal's size (80 x 25 without one).
  PcConfig pc_config() const { return config_; }
  // The PC shown; its screen follows the terminal's size while the system
  // waits for a key.
  void attach(Pc& pc) { pc_ = &pc; }
  // The monitor that reads the PC's screen for the terminal (with the
  // system's font); nothing is presented without one.
  void set_monitor(Monitor* monitor) {
    monitor_ = monitor;
    renumbered_ = true;  // row versions are the monitor's own
  }

  // The end of the run: pending text out, typed keys dropped, the terminal
  // as it was found. Idempotent.
  void finish();
  PrinterChannel& printer() { return printer_; }
  // Messages for the user once the terminal is restored.
  const std::vector<std::string>& messages() const { return messages_; }
  bool utf8() const { return utf8_; }
  // The screen was taken over at some point (and is given back by finish).
  bool showed_screen() const { return showed_screen_; }
  // Called once, just before the screen is taken over: what the user
  // should read first goes out there.
  void before_screen(std::function<void()> hook) { before_screen_ = std::move(hook); }

  void console_output(uint8_t byte) override;
  void console_output_bytes(std::string_view bytes) override;
  void screen_changed() override;
  std::optional<std::string> environment(const std::string& name) override;
  int standard_input() override;
  size_t standard_input_ready() override;
  size_t standard_input_now(char* out, size_t size, char last) override;
  OwnedFile standard_input_file() override;
  bool read_as_standard_input(OwnedFile& file) override;
  // Only a terminal that sends kitty's key reports tells that Shift is held
  // down; elsewhere it never is.
  uint8_t shift_flags() override;
  void flush_keys() override;
  PcKey wait_key() override;
  bool key_waiting() override;
  void set_key_wait_work(std::function<bool()> step) override { wait_work_ = std::move(step); }
  bool keep_fatal_message(std::string_view message) override;
  void printer_output(uint8_t byte) override;
  uint16_t code_page_code(char32_t character, CodePage page) override {
    return code_pages_.code(character, page);
  }
  std::vector<std::string> font_directories() override;
  bool printer_overwrites(const std::optional<std::string>& text_file) override;

 private:
  // The system's work between looks at the keyboard, until none is left.
  std::function<bool()> wait_work_;
  void check_signal() const;
  void enter_screen();
  [[noreturn]] void fail(const std::string& message);
  void present();
  void read_terminal(int timeout_ms, bool waiting_for_key);
  void read_input(bool wait);
  bool input_awaited() const;
  bool idle(int timeout_ms, bool for_input);
  int ms_until_present() const;
  bool host_key(const PcKey& key);
  void repaint();
  void take_signals();
  bool take_new_screen();
  void note_terminal_size();
  void write_text(bool everything);
  void hint_typed_input();

  PcConfig config_;
  bool utf8_ = false;
  Pc* pc_ = nullptr;
  // The screen the terminal's size asks for, until the PC gets it.
  std::optional<PcConfig> new_screen_;
  std::string no_screen_reason_;
  std::function<void()> before_screen_;
  bool input_hinted_ = false;
  bool showed_screen_ = false;
  Monitor* monitor_ = nullptr;
  bool renumbered_ = true;   // the monitor's row versions are new to the terminal
  CharacterWidths widths_;   // of the frames presented
  bool frame_stale_ = true;  // the terminal needs the frame whether the PC changed or not
  LineModeConverter line_mode_;
  std::string text_out_;
  bool text_out_broken_ = false;
  bool screen_mode_ = false;
  std::unique_ptr<TerminalScreen> screen_;
  std::chrono::steady_clock::time_point last_present_{};
  // Read from the terminal, not yet taken by the system; `burst`: came in
  // the read of a key the system waited for, and outlives a flush.
  struct TypedKey {
    PcKey key;
    bool burst = false;
  };
  std::deque<TypedKey> typed_;
  // Standard input, or the named pipe read in its place.
  int input_fd_ = 0;
  OwnedFile input_file_;
  std::vector<uint8_t> input_buffer_;
  size_t input_next_ = 0;
  bool input_ended_ = false;
  bool input_failed_ = false;
  // The system reads standard input as it comes (not typed at a terminal).
  bool input_streamed_ = false;
  std::optional<bool> input_typed_;
  PrinterChannel printer_;
  std::vector<std::string> messages_;
  CodePages code_pages_;
};

}  // namespace vokri
