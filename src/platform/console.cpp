// Console operations shared by every backend; see console.h.
#include "platform/console.h"

#include <cassert>
#include <utility>

namespace {
// Each thread has its own: a class-set worker installs a console of its own
// for what a fatal stop writes.
thread_local Console* g_console = nullptr;
}  // namespace

Console& Con() {
  assert(g_console != nullptr);
  return *g_console;
}

void SetConsole(Console* console) { g_console = console; }

Console* InstalledConsole() { return g_console; }

void Console::Clear() {
  screen_.Clear();
  AfterOutput();
}

void Console::GotoXY(int col, int row) {
  screen_.GotoXY(col, row);
  AfterOutput();
}

void Console::SetColor(int color) { screen_.SetColor(color); }

void Console::Write(std::string_view text) {
  screen_.Write(text);
  AfterOutput();
}

void Console::LineEnd() {
  screen_.LineEnd();
  AfterOutput();
}

void Console::WriteLine(std::string_view text) {
  Write(text);
  LineEnd();
}

Key Console::ReadKey() {
  Present();
  const int byte = NextByte();
  if (byte != ctrl_key::kExtendedPrefix) return Key::Ordinary(byte);
  return Key::Extended(NextByte());
}

void Console::EraseLastEcho() {
  if (WhereX() > 1) {
    Write("\b \b");
    return;
  }
  // The character stands in the last column of the row above: the echo
  // wrapped there.
  const int row = WhereY() - 1;
  if (row < 1) return;
  GotoXY(ScreenModel::kCols, row);
  Write(" ");
  GotoXY(ScreenModel::kCols, row);
}

std::string Console::ReadLine(size_t max, std::string start) {
  return *EnterLine(max, std::move(start), false);
}

std::optional<std::string> Console::ReadLineOrEscape(size_t max) {
  return EnterLine(max, {}, true);
}

std::optional<std::string> Console::EnterLine(size_t max, std::string start, bool escape_leaves) {
  std::string line = std::move(start);
  for (;;) {
    const Key key = ReadKey();
    if (key.Is(ctrl_key::kEnter)) {
      LineEnd();
      return line;
    }
    if (escape_leaves && key.Is(ctrl_key::kEscape)) {
      LineEnd();
      return std::nullopt;
    }
    if (key.Is(ctrl_key::kBackspace)) {
      if (!line.empty()) {
        line.pop_back();
        EraseLastEcho();
      }
      continue;
    }
    // Extended keys, other control keys and DEL are not part of a line.
    if (key.extended || key.code < 32 || key.code == ctrl_key::kDelete) continue;
    if (line.size() >= max) continue;
    line.push_back(static_cast<char>(key.code));
    Write(std::string_view(&line.back(), 1));
  }
}
