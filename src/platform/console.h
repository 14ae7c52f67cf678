// The console interface the whole program uses: the 80 x 25 screen model for
// output, single keys without echo (an ordinary key or an extended key with
// its DOS code), and line input with echo and backspace editing. Three
// backends implement the key source: the terminal (terminal_console.h), the
// web page (web_console.h) and a key script for tests (scripted_console.h).
// All deliver the keys as a DOS keyboard did, an extended key as character 0
// followed by its code; only Console::ReadKey reads that stream, so no other
// code sees the 0.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/screen_model.h"

/// Codes of the ordinary control keys, as ReadKey returns them.
namespace ctrl_key {
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kCtrlQ = 17;
constexpr int kCtrlS = 19;
constexpr int kEscape = 27;
/// What many terminals send for Backspace; the terminal backend turns it into kBackspace.
constexpr int kDelete = 127;
/// Character that announces an extended key in the key stream of a backend.
constexpr int kExtendedPrefix = 0;
}  // namespace ctrl_key

/// DOS codes of the extended keys.
namespace dos_key {
constexpr int kF1 = 59, kF10 = 68, kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77,
              kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83, kF11 = 133, kF12 = 134;
}  // namespace dos_key

/// One key read from the console: an ordinary key (its character code,
/// 1..255) or an extended key (its DOS code, see dos_key).
struct Key {
  bool extended = false;
  int code = 0;

  static Key Ordinary(int c) { return Key{false, c}; }
  static Key Extended(int c) { return Key{true, c}; }
  /// True for the ordinary key with that character code.
  bool Is(int c) const { return !extended && code == c; }
  /// True for a printable ordinary key (32..126).
  bool IsPrintable() const { return !extended && code >= 32 && code <= 126; }
  bool operator==(const Key&) const = default;
};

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
  /// Writes text and ends the line.
  void WriteLine(std::string_view text);

  /// Reads one key without echo, ordinary or extended. The display shows the
  /// screen model first. End of input ends the program.
  Key ReadKey();
  /// Reads a line with echo: printable keys are added and echoed, Backspace
  /// removes the last one, Enter ends the line (echoed as a line end); other
  /// keys are ignored. At most max characters are taken. The line starts as
  /// start, which the caller has already echoed and which can be erased too.
  std::string ReadLine(size_t max = 255, std::string start = {});
  /// ReadLine that Escape abandons: nullopt when Escape is typed. The line is
  /// ended either way; what was echoed stays on the screen.
  std::optional<std::string> ReadLineOrEscape(size_t max = 255);

  /// Makes the display show the screen model now.
  virtual void Present() {}

 protected:
  /// The next byte from the key source (an extended key as
  /// ctrl_key::kExtendedPrefix, then its code). Throws ProgramExit at end of
  /// input.
  virtual int NextByte() = 0;
  /// Called after every output operation.
  virtual void AfterOutput() {}

 private:
  /// Blanks the last echoed character of a line and puts the cursor on it,
  /// also when the echo had wrapped to the next row.
  void EraseLastEcho();
  /// The line entry of ReadLine; with escape_leaves, Escape ends it with
  /// nullopt.
  std::optional<std::string> EnterLine(size_t max, std::string start, bool escape_leaves);

  ScreenModel screen_;
};

/// The console of the run.
Console& Con();
/// Installs the console of the run (the entry point or a test); not owned.
void SetConsole(Console* console);
/// The installed console, or nullptr when none is.
Console* InstalledConsole();
