// Console operations shared by every backend; see console.h.
#include "platform/console.h"

#include <cassert>

namespace {
Console* g_console = nullptr;
}  // namespace

Console& Con() {
  assert(g_console != nullptr);
  return *g_console;
}

void SetConsole(Console* console) { g_console = console; }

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

int Console::ReadKey() {
  Present();
  return NextByte();
}

std::string Console::ReadLine(size_t max) {
  std::string line;
  for (;;) {
    int key = ReadKey();
    if (key == 0) {  // extended key: read and drop its code
      ReadKey();
      continue;
    }
    if (key == 13) {
      LineEnd();
      return line;
    }
    if (key == 8) {
      if (!line.empty()) {
        line.pop_back();
        Write("\b \b");
      }
      continue;
    }
    if (key < 32 || key == 127) continue;
    if (line.size() >= max) continue;
    line.push_back(static_cast<char>(key));
    Write(std::string_view(&line.back(), 1));
  }
}
