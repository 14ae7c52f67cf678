#include "units/unotepad.h"

#include "platform/console.h"
#include "units/session.h"

void InitNotepad() { TheSession().notepad = NotepadState{}; }

namespace {
// A line holds at most 255 characters: the note character, a blank and
// what was typed.
constexpr size_t kTypedLength = 253;

void NotepadHeading() {
  Con().LineEnd();
  Con().WriteLine("Enter notepad lines: Hit ESC at start of line to quit:");
}
}  // namespace

bool AnotherLine(std::string& s) {
  Key key;
  for (;;) {
    key = Con().ReadKey();
    if (key.extended) continue;  // arrows and function keys: wait for another key
    if (key.Is(ctrl_key::kEscape)) return false;
    if (key.Is(ctrl_key::kEnter) || (key.code >= 32 && key.code != ctrl_key::kDelete)) break;
    // Backspace, Tab and other control keys have nothing to act on yet.
  }
  if (key.Is(ctrl_key::kEnter)) {
    // The echoed carriage return and a line feed take the cursor to the
    // start of the next line.
    Con().Write("\r\n");
    s = std::string(1, TheSession().notepad.NoteChar);
    return true;
  }
  // The first key is the start of an ordinary line entry, so Backspace can
  // take it back like any other; a line erased to nothing is an empty line.
  const char first = static_cast<char>(key.code);
  Con().Write(std::string_view(&first, 1));
  const std::string typed = Con().ReadLine(kTypedLength, std::string(1, first));
  s = std::string(1, TheSession().notepad.NoteChar);
  if (!typed.empty()) s += " " + typed;
  return true;
}

void NewNotes() {
  NotepadHeading();
  std::string s;
  while (AnotherLine(s)) {
    if (TheSession().notepad.NNotes < kMaxNotes) {
      TheSession().notepad.NNotes = static_cast<int16_t>(TheSession().notepad.NNotes + 1);
      TheSession().notepad.Notes[static_cast<size_t>(TheSession().notepad.NNotes)] =
          s.substr(0, kMaxNoteLength);
    } else if (!TheSession().notepad.NoteOverflow) {
      TheSession().notepad.NoteOverflow = true;
      Con().WriteLine("Warning: Notepad line overlow.");
    }
  }
}

void NewNotesOut(TextDest& tf) {
  NotepadHeading();
  std::string s;
  while (AnotherLine(s)) tf.WriteLn(s);
}

void WriteNotes(TextDest& tf, char format_ch) {
  for (int i = 1; i <= TheSession().notepad.NNotes; ++i)
    tf.WriteLn(TheSession().notepad.Notes[static_cast<size_t>(i)]);
  if (format_ch != '\0') tf.Write(std::string_view(&format_ch, 1));
}
