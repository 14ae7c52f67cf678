// The console interface the whole program uses: the 80 x 25 screen model for
// output, single keys without echo (an extended key arrives as character 0
// followed by its DOS code), and line input with echo and backspace editing.
// Two backends implement the key source: the terminal (terminal_console.h)
// and a key script for tests (scripted_console.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/screen_model.h"

/// DOS codes of the extended keys (second code after character 0).
namespace dos_key {
constexpr int kF1 = 59, kF10 = 68, kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77,
              kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83, kF11 = 133, kF12 = 134;
}  // namespace dos_key

class Console {
 public:
  virtual ~Console() = default;

  ScreenModel& Screen() { return screen_; }
  const ScreenModel& Screen() const { return screen_; }

  void Clear();
  void GotoXY(int col, int row);
  int WhereX() const { return screen_.WhereX(); }
  int WhereY() const { return screen_.WhereY(); }
  void SetColor(int color);
  void Write(std::string_view text);
  void LineEnd();

  /// Reads one key without echo: an ordinary key is its character code
  /// (1..255; Enter is 13, Backspace 8, Escape 27); an extended key is 0, and
  /// the next call returns its DOS code. End of input ends the program.
  int ReadKey();
  /// Reads a line with echo: printable keys are added and echoed, Backspace
  /// removes the last one, Enter ends the line (echoed as a line end); other
  /// keys are ignored. At most max characters are taken. The line starts as
  /// start, which the caller has already echoed and which can be erased too.
  std::string ReadLine(size_t max = 255, std::string start = {});

  /// Makes the display show the screen model now.
  virtual void Present() {}

 protected:
  /// The next byte from the key source (extended keys as 0 and a code).
  /// Throws ProgramExit at end of input.
  virtual int NextByte() = 0;
  /// Called after every output operation.
  virtual void AfterOutput() {}

 private:
  /// Blanks the last echoed character of a line and puts the cursor on it,
  /// also when the echo had wrapped to the next row.
  void EraseLastEcho();

  ScreenModel screen_;
};

/// The console of the run.
Console& Con();
/// Installs the console of the run (the entry point or a test); not owned.
void SetConsole(Console* console);
