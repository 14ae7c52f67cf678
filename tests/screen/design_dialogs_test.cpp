// The design and levels dialogs on the scripted console, with their refusals.
#include "driver/design_dialogs.h"

#include <gtest/gtest.h>

#include "model/model_state.h"
#include "settings/run_settings.h"
#include "test_support.h"

using script_key::kCtrlQ;

// These tests feed scripted keys to the design and levels dialogs, then check the screen rows, the
// cursor position and the numbers left in the global Model. A script ending in Ctrl-Q lets the
// dialog return normally, while one that runs out leaves it waiting for input, so the call is
// wrapped in ExpectExit and the screen is read as it stood at that moment. Keys must therefore be
// set before each dialog call. Model outlives a call, so loops over several cases reset the
// program state before each run.
class DesignDialogTest : public ConsoleTest {};

TEST_F(DesignDialogTest, ShowsDefaultsAndWaitsAfterThePrompt) {
  Keys("");
  ExpectExit([] { DesignDialog(); });
  EXPECT_EQ(Row(5), "Design Specifications:");
  EXPECT_EQ(Row(6), "");
  EXPECT_EQ(Row(7), "number of Within-Ss factors  = 0");
  EXPECT_EQ(Row(8), "number of Between-Ss factors = 0");
  EXPECT_EQ(Row(9), "number of Subjects per group = 3");
  EXPECT_EQ(Row(10), "");
  EXPECT_EQ(Row(11), "Type W, B, or S, to change the corresponding number, or Ctrl-Q to proceed:");
  // The prompt is 74 characters plus a trailing space, and columns count from 1, so the cursor
  // rests in column 76.
  EXPECT_EQ(console().WhereX(), 76);
  EXPECT_EQ(console().WhereY(), 11);
}

TEST_F(DesignDialogTest, ChangesValuesInPlace) {
  // The value is 4567, so three stale digits would remain after the 2 if the field were not
  // blanked before the new number is drawn.
  Model.NumWithin = 1234567 % 30000;  // an old, wide value to be blanked
  // The space after b1 ends the number just as Enter does. NumFactors is never typed; it must come
  // out as 2 + 1.
  Keys("w2\rb1 s12\r" + kCtrlQ);
  DesignDialog();
  EXPECT_EQ(Model.NumWithin, 2);
  EXPECT_EQ(Model.NumBetween, 1);
  EXPECT_EQ(Model.SubjectsPerGroup, 12);
  EXPECT_EQ(Model.NumFactors, 3);
  EXPECT_EQ(Row(7), "number of Within-Ss factors  = 2");
  EXPECT_EQ(Row(8), "number of Between-Ss factors = 1");
  EXPECT_EQ(Row(9), "number of Subjects per group = 12");
  EXPECT_EQ(console().WhereX(), 76);
  EXPECT_EQ(console().WhereY(), 11);
}

TEST_F(DesignDialogTest, RefusesNegativeCountsAndTooFewSubjects) {
  // The error line stands below the prompt while the value is refused and
  // is blanked once a value is accepted.
  struct Case {
    std::string refused;
    int row;
    std::string error;
  };
  const Case cases[] = {
      {"w-1\r", 7, "ERROR: The number of Within-Ss factors cannot be negative!"},
      {"b-2\r", 8, "ERROR: The number of Between-Ss factors cannot be negative!"},
      {"s0\r", 9, "ERROR: There must be at least 1 subject per group!"},
  };
  for (const auto& c : cases) {
    ResetProgramState();
    Keys(c.refused);
    ExpectExit([] { DesignDialog(); });
    EXPECT_EQ(Row(12), c.error) << c.refused;
    ResetProgramState();
    // No letter precedes the 20: after a refusal the dialog is still asking for the same number.
    Keys(c.refused + "20\r");
    ExpectExit([] { DesignDialog(); });
    // The label, equals sign and space fill 31 characters on all three rows, so the rest of the
    // row is the value alone. Comparing all of it also catches leftovers of the refused entry.
    EXPECT_EQ(Row(c.row).substr(31), "20") << c.refused;
    EXPECT_EQ(Row(12), "") << c.refused;
    EXPECT_EQ(console().WhereX(), 76) << "the cursor waits after the prompt again";
    EXPECT_EQ(console().WhereY(), 11);
  }
}

// The term counts used further down, 2^factors + 2^within, explain the boundary: 11 factors with 8
// within give 2048 + 256 = 2304, over the limit of 2200, while 7 within give 2048 + 128 = 2176.
TEST_F(DesignDialogTest, RefusesDesignsTheModelCannotHoldAtCtrlQ) {
  // 12 factors, then 11 with 8 within, both refused; 11 with 7 within fits.
  Keys("w8\rb4\r" + kCtrlQ + "b3\r" + kCtrlQ);
  ExpectExit([] { DesignDialog(); });
  EXPECT_EQ(Row(12).substr(0, 26), "ERROR: Too many factors: t");
  // The refusal is blanked by the next accepted value.
  ResetProgramState();
  Keys("w8\rb4\r" + kCtrlQ + "b3\r" + kCtrlQ + "w7\rb4\rs1\r" + kCtrlQ);
  DesignDialog();
  EXPECT_EQ(Model.NumFactors, 11);
  EXPECT_EQ(Model.NumWithin, 7);
  EXPECT_EQ(Row(12), "");
}

TEST_F(DesignDialogTest, RefusesTooManyObservationsAtCtrlQ) {
  // 2^10 x 40 = 40960 observations even at 2 levels each; the largest count
  // the dialog can meet, 2^11 x 32767, still leaves the message on one row.
  struct Case {
    std::string keys;
    std::string error;
  };
  // Both designs stay under the term limit, the larger with 2^11 + 2^5 = 2080, so the observation
  // count is what refuses them.
  const Case cases[] = {
      {"w5\rb5\rs40\r",
       "ERROR: Too many observations (40960 with 2 levels each); at most 32767 fit!"},
      {"w5\rb6\rs32767\r",
       "ERROR: Too many observations (67106816 with 2 levels each); at most 32767 fit!"},
  };
  for (const Case& c : cases) {
    ResetProgramState();
    Keys(c.keys + kCtrlQ);
    ExpectExit([] { DesignDialog(); });
    EXPECT_EQ(Row(12), c.error);
    EXPECT_LE(Row(12).size(), 79u);
    EXPECT_EQ(Row(13), "") << "the message wrapped";
  }
}

TEST_F(DesignDialogTest, RefusesTooManyTermsAtCtrlQ) {
  // 2^11 + 2^11 = 4096 terms; 2^11 + 2^10 = 3072 with one factor between.
  for (const std::string keys : {"w11\rb0\rs1\r", "w10\rb1\rs1\r"}) {
    ResetProgramState();
    Keys(keys + kCtrlQ);
    ExpectExit([] { DesignDialog(); });
    EXPECT_EQ(Row(12), "ERROR: Too many factors: the model would have more than 2200 terms!");
  }
}

class LevelsDialogTest : public ConsoleTest {
 protected:
  // Stands in for a finished design dialog by setting the counts directly. NumFactors has to be
  // kept equal to the sum, as the levels tests rely on it.
  void Design(int within, int between, int subjects) {
    Model.NumWithin = static_cast<int16_t>(within);
    Model.NumBetween = static_cast<int16_t>(between);
    Model.NumFactors = static_cast<int16_t>(within + between);
    Model.SubjectsPerGroup = static_cast<int16_t>(subjects);
  }
};

TEST_F(LevelsDialogTest, NoFactorsOffersOnlyCtrlQ) {
  Design(0, 0, 3);
  // With no factors the letter a selects nothing and is passed over.
  Keys("a" + kCtrlQ);
  LevelsDialog();
  EXPECT_EQ(Row(5), "Levels Specifications:");
  EXPECT_EQ(Row(7), "");
  // The list of letters is empty, which leaves two spaces after Type.
  EXPECT_EQ(Row(8), "Type  to change number of factor levels, or Ctrl-Q to proceed:");
  EXPECT_EQ(Row(9), "Computing model ......");
  // Without factors there is a single cell, so the observations equal the 3 subjects.
  EXPECT_EQ(Model.NumObs, 3);
}

TEST_F(LevelsDialogTest, TwoFactorsWithRefusedLevel) {
  Design(1, 1, 3);
  // The c lies past the last factor, B, and is ignored. The 1 is refused, and the 3 answers the
  // same question without a second a.
  Keys("c" + std::string("a1\r3\r") + kCtrlQ);
  LevelsDialog();
  EXPECT_EQ(Row(7), "Factor A (within) : Levels = 3");
  EXPECT_EQ(Row(8), "Factor B (between): Levels = 2");
  EXPECT_EQ(Row(10), "Type A or B to change number of factor levels, or Ctrl-Q to proceed:");
  // The error line below the prompt is blanked for the progress line.
  EXPECT_EQ(Row(11), "Computing model ......");
  EXPECT_EQ(Model.Levels[1], 3);
  // 3 levels x 2 levels x 3 subjects = 18; factor B keeps its starting 2 levels.
  EXPECT_EQ(Model.NumObs, 18);
}

TEST_F(LevelsDialogTest, ErrorLineIsBlankedByAValidEntry) {
  Design(1, 1, 3);
  Keys("a1\r");
  ExpectExit([] { LevelsDialog(); });
  EXPECT_EQ(Row(11), "ERROR: Factor must have at least 2 levels!");
  Keys("a1\r3\r");
  ExpectExit([] { LevelsDialog(); });
  EXPECT_EQ(Row(11), "");
  EXPECT_EQ(Row(7), "Factor A (within) : Levels = 3");
  EXPECT_EQ(console().WhereY(), 10);
  EXPECT_EQ(console().WhereX(), 70);
}

TEST_F(LevelsDialogTest, PromptLetterListsAndLowerCase) {
  struct Case {
    int within, between;
    std::string letters;
  };
  // One letter stands alone, and from three on there is a comma before the or; the two-letter
  // form, A or B, is checked above.
  const Case cases[] = {{1, 0, "A"}, {0, 3, "A, B, or C"}, {2, 2, "A, B, C, or D"}};
  for (const auto& c : cases) {
    ResetProgramState();
    Design(c.within, c.between, 2);
    Keys("");
    ExpectExit([this] { LevelsDialog(); });
    const int f = c.within + c.between;
    // Factor rows start at 7 and a blank row follows them, so the prompt is on row 8 + f.
    EXPECT_EQ(Row(8 + f),
              "Type " + c.letters + " to change number of factor levels, or Ctrl-Q to proceed:");
  }
}

TEST_F(LevelsDialogTest, RefusesLevelsBeyondTheObservationLimit) {
  Design(1, 0, 3);
  // 3 x 10923 = 32769 is just over the limit of 32767, and 3 x 10922 = 32766 is the largest
  // multiple of 3 that fits.
  Keys("a10923\r10922\r" + kCtrlQ);
  LevelsDialog();
  EXPECT_EQ(Model.Levels[1], 10922);
  EXPECT_EQ(Model.NumObs, 32766);
}

TEST_F(LevelsDialogTest, EachRefusalItsTextAndTheLevelItLeaves) {
  // A level below 2 stands until the next one is typed; one that makes the
  // model too large gives way to the level before it.
  struct Case {
    int subjects;
    std::string level;
    std::string error;
    int16_t left;
  };
  // The 2 left by the last two cases is the starting level. The third case has 32767 observations,
  // which the general limit would allow, so it reaches the separate rule for one subject.
  const Case cases[] = {
      {3, "1", "ERROR: Factor must have at least 2 levels!", 1},
      {3, "10923", "ERROR: Too many observations (32769); at most 32767 fit!", 2},
      {1, "32767", "ERROR: With 1 subject per group at most 32766 observations fit!", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    ResetProgramState();
    Design(1, 0, c.subjects);
    Keys("a" + c.level + "\r");
    ExpectExit([] { LevelsDialog(); });
    EXPECT_EQ(Row(10), c.error);
    EXPECT_EQ(Model.Levels[1], c.left);
  }
}

TEST_F(LevelsDialogTest, EveryPassStartsAtTwoLevels) {
  Design(2, 0, 2);
  Keys("a3\rb4\r" + kCtrlQ);
  LevelsDialog();
  // Model is deliberately not reset here: the 3 and 4 from the first pass are still stored, and
  // the second must start over at 2 regardless.
  Keys("");
  ExpectExit([] { LevelsDialog(); });
  EXPECT_EQ(Row(7), "Factor A (within) : Levels = 2");
  EXPECT_EQ(Row(8), "Factor B (within) : Levels = 2");
}

TEST_F(LevelsDialogTest, LongPromptWrapsAndTheCursorWaitsWhereItEnds) {
  Design(7, 4, 1);
  Keys("");
  ExpectExit([this] { LevelsDialog(); });
  const std::string prompt =
      "Type A, B, C, D, E, F, G, H, I, J, or K to change number of factor levels, or Ctrl-Q to "
      "proceed: ";
  EXPECT_EQ(console().Screen().Row(19), prompt.substr(0, 80));
  EXPECT_EQ(console().WhereY(), 20);
  // The prompt has 97 characters, so 17 spill onto row 20 and the cursor waits in column 18.
  EXPECT_EQ(console().WhereX(), static_cast<int>(prompt.size()) - 80 + 1);
  EXPECT_EQ(console().Screen().OutOfRangeMoves(), 0u);
}

TEST_F(LevelsDialogTest, OneSubjectPerGroupLeavesRoomForTheColumnAfterTheLast) {
  // With S = 1 the subject terms start one past the last column, which must
  // still be a 16-bit number: 32767 observations are refused, 32766 taken.
  Design(1, 0, 1);
  // 32767 + 1 = 32768 overflows a signed 16-bit number, while 32766 + 1 = 32767 is the largest it
  // can hold.
  Keys("a32767\r32766\r" + kCtrlQ);
  LevelsDialog();
  EXPECT_EQ(Model.NumObs, 32766);
  EXPECT_EQ(Row(10), "Computing model ......");  // the error line was blanked for it
  EXPECT_EQ(Row(11), "");
}
