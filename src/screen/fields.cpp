#include "screen/fields.h"

#include <algorithm>
#include <string>

#include "platform/console.h"

void BlankField(int x, int y, int w) {
  Con().GotoXY(x + 1, y + 1);
  Con().Write(std::string(static_cast<size_t>(w > 1 ? w : 1), ' '));
  Con().GotoXY(x + 1, y + 1);
}

std::optional<int16_t> ParseInt16(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  int32_t value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > 32768) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 32767) return std::nullopt;
  return static_cast<int16_t>(value);
}

namespace {
// Echoes a key as ReadIntField does: Enter as a blank and every other
// control key (Backspace, Tab, Escape, Ctrl-Q, ...) as "?". The key is not
// acted on, so its echo must not move the cursor either: a Backspace that
// stepped back would let the next key overwrite the label before the field.
void EchoChar(int c) {
  char echo = static_cast<char>(c);
  if (c == ctrl_key::kEnter) {
    echo = ' ';
  } else if (c < 32 || c == ctrl_key::kDelete) {
    echo = '?';
  }
  Con().Write(std::string_view(&echo, 1));
}

// The next key of an entry: arrows and function keys are ignored, with no
// echo, as everywhere else in the program.
Key EntryKey() {
  for (;;) {
    const Key key = Con().ReadKey();
    if (!key.extended) return key;
  }
}

// Takes one key into the entry text with its echo. True when the key ends
// the entry (a blank or Enter), which then is not part of the text.
bool TakeKey(const Key& key, bool first, std::string& text) {
  EchoChar(key.code);
  if (!first && (key.code == ' ' || key.code == ctrl_key::kEnter)) return true;
  text.push_back(static_cast<char>(key.code));
  return false;
}

// ReadIntField, and with escape_leaves the entry that Escape abandons.
std::optional<int16_t> EnterInt(std::string_view message, bool escape_leaves) {
  const int col = Con().WhereX();
  const int row = Con().WhereY();
  std::string text;
  // Columns written from the field start by the longest failed attempt: the
  // prompt, its text, the echoed terminator and the 28-column message. The
  // final blanking covers them all, also when the accepted entry is shorter
  // than a failed one or a prompt stands before it.
  size_t failed_width = 0;
  std::optional<int16_t> value;
  for (;;) {
    // The previous attempt's text, after the prompt when there is one.
    Con().GotoXY(col, row);
    Con().Write(std::string(text.empty() ? 1 : message.size() + text.size(), ' '));
    Con().GotoXY(col, row);
    text.clear();
    Con().Write(message);
    // The first key is always taken, so a blank or Enter typed first does
    // not end the entry.
    bool first = true;
    bool left = false;
    for (;;) {
      const Key key = EntryKey();
      if (escape_leaves && key.Is(ctrl_key::kEscape)) {
        left = true;
        break;
      }
      if (TakeKey(key, first, text)) break;
      first = false;
    }
    if (left) {
      // Nothing of the attempt stays: the prompt, the keys and a message.
      BlankField(col - 1, row - 1,
                 static_cast<int>(std::max(message.size() + text.size() + 30, failed_width + 1)));
      return std::nullopt;
    }
    value = ParseInt16(text);
    if (value) break;
    Con().Write(" Illegal integer, try again.");
    failed_width = std::max(failed_width, message.size() + text.size() + 1 + 28);
  }
  const size_t width = failed_width == 0
                           ? message.size() + text.size() + 2
                           : std::max(message.size() + text.size() + 30, failed_width + 1);
  BlankField(col - 1, row - 1, static_cast<int>(width));
  Con().GotoXY(col, row);
  Con().Write(std::to_string(*value));
  return value;
}
}  // namespace

int16_t ReadIntField(std::string_view message) { return *EnterInt(message, false); }

std::optional<int16_t> ReadIntFieldOrEscape(std::string_view message) {
  return EnterInt(message, true);
}

void WriteHaltMessage(std::string_view message) {
  // A progress line or a prompt may stand open at the cursor; the message
  // glued to it would read as one sentence and could wrap mid-word.
  if (Con().WhereX() != 1) Con().LineEnd();
  Con().Write("Sorry!  Halting because ");
  Con().WriteLine(message);
}

void ShowHalt(const Error& error) {
  if (error.Code() != ErrorCode::kStructureTooBig) {
    WriteHaltMessage(error.Message());
    return;
  }
  if (!error.Cause().empty()) Con().WriteLine(error.Cause());
  Con().WriteLine("HALTING! -- Structure too big");
  Con().WriteLine(error.Message());
}
