// Dialog screens checked as whole rows: what a field, a prompt or a line
// entry leaves on the screen once it is done, the estimate editor's rows
// after an entry, and the menus of a whole run.
#include <gtest/gtest.h>

#include <string>

#include "driver/estimate_editor.h"
#include "model/model_fixture.h"
#include "platform/console.h"
#include "screen/fields.h"
#include "test_support.h"
#include "units/unotepad.h"
#include "units/user_io.h"

using script_key::Ext;
using script_key::kCtrlQ;
using script_key::kEsc;

namespace {

class ScreensTest : public ConsoleTest {
 protected:
  // The script ends inside the dialog: the screen stays as the keys left it.
  template <typename F>
  void RunUntilKeysEnd(const std::string& keys, F&& dialog) {
    Keys(keys);
    ExpectExit(dialog);
  }
};

// An integer entry with a prompt before it: a failed attempt writes the
// prompt, the text and the message; once a value is taken nothing of them is
// left beside it.
TEST_F(ScreensTest, IntegerEntryWithAPromptLeavesOnlyTheValue) {
  struct Case {
    const char* message;
    std::string keys;
    int16_t value;
  };
  const Case cases[] = {
      {"u: ", "x\r40\r", 40},
      {"Maximum: ", "abc\r5\r", 5},
      {"A1B1C1D1: ", "99999\r-7\r", -7},
      {"u: ", "abcdefgh\rzz\r3\r", 3},  // the longest failed attempt came first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Keys(c.keys);
    console().GotoXY(1, 23);
    EXPECT_EQ(ReadIntField(c.message), c.value);
    EXPECT_EQ(Row(23), std::to_string(c.value));
    EXPECT_EQ(console().WhereX(), 1 + static_cast<int>(std::to_string(c.value).size()));
  }
}

// The same seen in the estimate editor: its entry row is empty again after a
// refused entry of the grand mean.
TEST_F(ScreensTest, EditorEntryRowIsClearAfterARefusedValue) {
  BuildDesign(1, 1, 2, {2, 2});
  RunUntilKeysEnd("0abc\r50\r", [] { EstimateEditor(); });
  EXPECT_EQ(Row(9), "  0:   u          20000.0 1000.00**  S(B)     50");
  EXPECT_EQ(Row(23), "");
}

// A term whose estimates ran past the end of the row, entered again with
// shorter values: the row and the one below show the new values and the
// next term, with nothing of the old values left.
TEST_F(ScreensTest, EditorLongEstimatesEnteredAgainLeaveNoOldDigits) {
  BuildDesign(1, 0, 2, {12});  // A has 11 parameters
  std::string keys = "1";
  for (int k = 0; k < 11; ++k) keys += "-100\r";
  RunUntilKeysEnd(keys, [] { EstimateEditor(); });
  ASSERT_EQ(Row(10), "  1:   A         240000.0 1000.00**  AS       -100 -100 -100 -100 -100 -100 -100");

  keys += "1";
  for (int k = 0; k < 11; ++k) keys += "1\r";
  RunUntilKeysEnd(keys, [] { EstimateEditor(); });
  EXPECT_EQ(Row(10), "  1:   A             24.0 1000.00**  AS       1 1 1 1 1 1 1 1 1 1 1");
  EXPECT_EQ(Row(11), "  2:   S              0.0                     random");
  EXPECT_EQ(Row(12), "  3:   AS             0.0                     random");
  EXPECT_EQ(console().WhereX(), 25);
  EXPECT_EQ(console().WhereY(), 16);
}

// A cell that ends in the last column of its row: entered again with shorter
// values, its last digits are cleared too.
TEST_F(ScreensTest, EditorCellEndingInTheLastColumnIsClearedWhole) {
  BuildDesign(1, 0, 2, {8});  // A has 7 parameters
  // Six times "-100 " and "-10 ": 34 characters, columns 47 to 80.
  const std::string wide = "1-100\r-100\r-100\r-100\r-100\r-100\r-10\r";
  RunUntilKeysEnd(wide, [] { EstimateEditor(); });
  ASSERT_EQ(Row(10).size(), 79u);
  ASSERT_EQ(Row(10).substr(46), "-100 -100 -100 -100 -100 -100 -10");
  RunUntilKeysEnd(wide + "12\r2\r2\r2\r2\r2\r2\r", [] { EstimateEditor(); });
  EXPECT_EQ(Row(10), "  1:   A             64.0 1000.00**  AS       2 2 2 2 2 2 2");
  EXPECT_EQ(Row(11), "  2:   S              0.0                     random");
}

// A legal extended key at a prompt: nothing is echoed, and the prompt's line
// is ended as after any accepted key.
TEST_F(ScreensTest, ExtendedKeyAtAPromptEndsTheLine) {
  Keys("x" + Ext(75) + Ext(72));
  EXPECT_EQ(GetELegit("Move", "", std::string(1, static_cast<char>(72))), 72);
  EXPECT_EQ(Row(1), "Move :");
  EXPECT_EQ(console().WhereX(), 1);
  EXPECT_EQ(console().WhereY(), 2);
}

// Backspace in a typed line erases on the screen what it takes from the
// line, also across the point where the echo wrapped to the next row.
TEST_F(ScreensTest, LineEntryBackspaceErasesAcrossTheRowEnd) {
  Keys("abcdefgh\b\b\bX\r");
  console().GotoXY(75, 10);
  EXPECT_EQ(console().ReadLine(), "abcdeX");
  EXPECT_EQ(Row(10), std::string(74, ' ') + "abcdeX");
  EXPECT_EQ(Row(11), "");
  // The line filled the row to its last column: the cursor wrapped to row 11
  // and Enter then ends that (empty) row.
  EXPECT_EQ(console().WhereY(), 12);

  // Erasing back over the wrap and typing on: the echo wraps again.
  Keys("abcdefg\b\b\bXYZW\r");
  console().Clear();
  console().GotoXY(75, 10);
  EXPECT_EQ(console().ReadLine(), "abcdXYZW");
  EXPECT_EQ(Row(10), std::string(74, ' ') + "abcdXY");
  EXPECT_EQ(Row(11), "ZW");
}

// The first key of a notepad line is part of the line entry: Backspace takes
// it back, on the screen and in the stored line.
TEST_F(ScreensTest, NotepadFirstKeyCanBeErased) {
  struct Case {
    std::string keys;
    std::string line;
    std::string row;
  };
  const Case cases[] = {
      {"x\bhello\r", "* hello", "hello"},
      {"x\b\r", "*", ""},
      {"x\b\b\byz\r", "* yz", "yz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    InitNotepad();
    Keys(c.keys + kEsc);
    console().Clear();
    NewNotes();
    ASSERT_EQ(NotePad.NNotes, 1);
    EXPECT_EQ(NotePad.Notes[1], c.line);
    EXPECT_EQ(Row(3), c.row);
  }
}

}  // namespace
