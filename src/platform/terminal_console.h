// The console backend on a real terminal: raw key input decoded into DOS
// keys, the screen model painted on the alternate screen, and the terminal
// given back on every way out (normal end, errors, signals, a crash). The
// modes and the signal handlers are in terminal_modes.h; this class reads
// and decodes the keys and paints the frames.
//
// Standard input that is not a terminal is read byte by byte through the
// same decoder; its end is an event that ends the program. Standard output
// that is not a terminal still receives the frames, and no size is checked.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_paint.h"

class TerminalConsole final : public Console {
 public:
  /// Reads keys from in_fd and paints into out_fd (standard input and output
  /// by default; tests pass pipes).
  explicit TerminalConsole(int in_fd = 0, int out_fd = 1);
  /// Gives the terminal back if that has not happened yet.
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  /// Takes the terminal: checks its size, installs the signal handlers,
  /// enters raw mode, switches to the alternate screen and paints. False,
  /// with a message for the user and the terminal untouched, when the
  /// terminal is smaller than 80 x 25 or another console holds it.
  bool Start(std::string& error);
  /// Gives the terminal back: leaves the alternate screen, restores the
  /// terminal modes, the cursor and the colours and the signal handlers; with
  /// keep_screen, repeats the model's non-blank rows in the normal screen.
  /// Safe to call more than once.
  void Stop(bool keep_screen);
  bool Started() const { return started_; }

  /// Paints the frame if the model changed since the last one.
  void Present() override;

 protected:
  int NextByte() override;
  void AfterOutput() override;

 private:
  using Clock = std::chrono::steady_clock;

  /// Acts on the signals noted by the handlers: ends the program for an
  /// interrupt, repaints after a resize or a resume.
  void HandleSignals();
  /// Waits for input, a signal's wake or the end of the escape wait; true
  /// when the input can be read.
  bool WaitForInput();
  /// Reads what the input holds and queues the keys it completes.
  void ReadAndDecode();
  /// Runs step on a scratch list and queues the keys it appended.
  template <typename Step>
  void TakeKeys(Step step) {
    decoded_.clear();
    step(decoded_);
    keys_.insert(keys_.end(), decoded_.begin(), decoded_.end());
  }
  void Paint();
  void Repaint();
  void ReadSize();
  void WriteAll(const std::string& bytes);
  [[noreturn]] void EndOfInput();

  int in_fd_;
  int out_fd_;
  bool started_ = false;
  bool in_tty_ = false;
  bool out_tty_ = false;
  bool exit_thrown_ = false;  // an interrupt is thrown once, never again while unwinding
  bool at_eof_ = false;
  int cols_ = 0;  // terminal size, 0 when unknown
  int rows_ = 0;
  bool too_small_ = false;
  bool small_notice_shown_ = false;

  KeyDecoder decoder_;
  std::deque<int> keys_;      // decoded keys not yet read
  std::vector<int> decoded_;  // scratch list of TakeKeys
  Clock::time_point escape_deadline_{};
  ScreenPainter painter_;
  uint64_t painted_version_ = 0;
  bool ever_painted_ = false;
  bool painted_since_key_ = true;  // a frame was painted since the last key was read
  Clock::time_point last_paint_{};
};
