// The notepad: reading lines from the keyboard, storing them with their
// limits, and writing them to a destination.
#include "units/unotepad.h"

#include <gtest/gtest.h>

#include "output/temp_files.h"
#include "test_support.h"
#include "units/session.h"

using script_key::Ext;
using script_key::kEsc;

// Tests script the keyboard with Keys, run NewNotes or NewNotesOut, then check the session's
// notepad, the screen or a text destination. A script must finish with ESC at the start of a line,
// because Enter ends only the line and a later ESC is ignored.
class NotepadTest : public ConsoleTest {};

TEST_F(NotepadTest, LinesAreStoredWithTheNoteCharacter) {
  struct Case {
    const char* label;
    std::string keys;  // one line, then ESC
    std::string line;
  };
  const Case cases[] = {
      {"Enter alone", "\r", "*"},
      {"text", "abc\r", "* abc"},
      {"backspace edits the rest", "abx\bc\r", "* abc"},
      {"ESC after the first key is ignored", "a" + kEsc + "b\r", "* ab"},
      {"extended key first is ignored", Ext(72) + Ext(59) + "x\r", "* x"},
      {"control keys first are ignored",
       "\b\t\x7f"
       "x\r",
       "* x"},
      {"a blank first is kept", " x\r", "*  x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The cases share one session, so the notepad is emptied here; otherwise NNotes would grow
    // past 1 and Notes[1] would still hold the first case's line.
    InitNotepad();
    Keys(c.keys + kEsc);
    NewNotes();
    ASSERT_EQ(TheSession().notepad.NNotes, 1);
    EXPECT_EQ(TheSession().notepad.Notes[1], c.line);
    EXPECT_EQ(console().KeysLeft(), 0u);
  }
}

TEST_F(NotepadTest, ScreenShowsTheHeadingAndTheTypedLines) {
  Keys("first\r\rthird\r" + kEsc);
  NewNotes();
  // The 25 screen rows are joined by 24 newlines: 4 up to "third" on row 5 and 20 after it, which
  // leaves the cursor on row 6.
  EXPECT_EQ(console().Text(),
            "\nEnter notepad lines: Hit ESC at start of line to quit:\nfirst\n\nthird" +
                std::string(20, '\n'));
  EXPECT_EQ(console().WhereY(), 6);
  EXPECT_EQ(console().WhereX(), 1);
  ASSERT_EQ(TheSession().notepad.NNotes, 3);
  EXPECT_EQ(TheSession().notepad.Notes[2], "*");
}

TEST_F(NotepadTest, EscFirstEndsAtOnceAndNothingIsStored) {
  Keys(kEsc);
  NewNotes();
  EXPECT_EQ(TheSession().notepad.NNotes, 0);
}

TEST_F(NotepadTest, LongLinesAreCutTo120WhenStoredButWrittenWholeStraightToAFile) {
  const std::string text(130, 'x');
  Keys(text + "\r" + kEsc);
  NewNotes();
  ASSERT_EQ(TheSession().notepad.NNotes, 1);
  // The limit of 120 counts the "* " prefix, so 118 of the 130 typed characters remain.
  EXPECT_EQ(TheSession().notepad.Notes[1], "* " + std::string(118, 'x'));

  CrLfTextDest dest;
  Keys(text + "\r" + "\r" + kEsc);
  NewNotesOut(dest);
  EXPECT_EQ(dest.Text(), "* " + text + "\r\n*\r\n");
  EXPECT_EQ(TheSession().notepad.NNotes, 1) << "lines written straight out are not stored";
}

TEST_F(NotepadTest, FullNotepadDropsLinesAndWarnsOncePerRun) {
  std::string keys;
  // Two lines more than the 200 the notepad holds: one to set off the warning, one to show that it
  // is not repeated.
  for (int i = 1; i <= 202; ++i) keys += std::to_string(i) + "\r";
  Keys(keys + kEsc);
  NewNotes();
  EXPECT_EQ(TheSession().notepad.NNotes, 200);
  EXPECT_EQ(TheSession().notepad.Notes[200], "* 200");
  EXPECT_TRUE(TheSession().notepad.NoteOverflow);
  // The warning follows the 201st line; the 202nd is dropped silently.
  EXPECT_EQ(Row(22), "201");
  EXPECT_EQ(Row(23), "Warning: Notepad line overlow.");
  EXPECT_EQ(Row(24), "202");
  EXPECT_EQ(Row(25), "");

  // The notepad is still full and NoteOverflow still set from the first call, so this line is
  // dropped without a second warning.
  Keys("more\r" + kEsc);
  NewNotes();
  EXPECT_EQ(TheSession().notepad.NNotes, 200);
  EXPECT_EQ(console().Text().find("Warning"), std::string::npos);
}

TEST_F(NotepadTest, WriteNotesWritesEveryLineThenTheFormatCharacter) {
  // With no notes stored, the format character is the whole output.
  CrLfTextDest empty;
  WriteNotes(empty, ' ');
  EXPECT_EQ(empty.Text(), " ");

  Keys("one\r\r" + kEsc);
  NewNotes();
  CrLfTextDest with_space;
  WriteNotes(with_space, ' ');
  EXPECT_EQ(with_space.Text(), "* one\r\n*\r\n ");
  // Writing does not use up the notes, so a second call gives the same lines; '\0' means that no
  // format character follows them.
  CrLfTextDest without;
  WriteNotes(without, '\0');
  EXPECT_EQ(without.Text(), "* one\r\n*\r\n");
}
