// The estimate editor on the scripted console: the page as a whole screen,
// typed and random entry with their prompts, the live mean square and F
// updates, paging, the cell means view and the refused Maximum.
#include "driver/estimate_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <set>
#include <string>
#include <vector>

#include "data/f_tests.h"
#include "model/model_fixture.h"
#include "output/temp_files.h"
#include "test_support.h"
#include "units/random.h"

using script_key::kCtrlQ;

class EstimateEditorTest : public ConsoleTest {
 protected:
  // The script ends inside the editor: the screen stays as the keys left it.
  void RunUntilKeysEnd(const std::string& keys) {
    Keys(keys);
    ExpectExit([] { EstimateEditor(); });
  }
  std::string Rows(int from, int to) const {
    std::string s;
    for (int r = from; r <= to; ++r) s += Row(r) + "\n";
    return s;
  }
  static std::string FTestText(int t) {
    CrLfTextDest d;
    WriteFTest(d, Model, t);
    return d.Text();
  }
  // The worked design: A within, B between, 2 levels each, 2 subjects a group.
  static void WorkedDesign() {
    BuildDesign(1, 1, 2, {2, 2});
    SetEstimates({50, 3, -2, 1, 2, 1, 1, 0});
  }
};

TEST_F(EstimateEditorTest, ExamplePage) {
  WorkedDesign();
  RunUntilKeysEnd("");
  EXPECT_EQ(Rows(5, 19),
            "Specification of Terms in Linear Model:            Page 1 of 1\n"
            "\n"
            " Num   Source        MS       F       ET     Estimates\n"
            "----   ------    -------- -------    -----   ------------------------->\n"
            "  0:   u          20000.0 2000.00**  S(B)     50\n"
            "  1:   A             72.0   36.00*   AS(B)    3\n"
            "  2:   B             32.0    3.20    S(B)     -2\n"
            "  3:   AB             8.0    4.00    AS(B)    1\n"
            "  4:   S(B)          10.0                     random\n"
            "  5:   AS(B)          2.0                     random\n"
            "\n"
            "Type green number to change estimate(s) for corresponding source, or\n"
            "type C, N, or P to view Cell means, Next page, or Previous page, or\n"
            "type Ctrl-Q to proceed:\n"
            "\n");
  for (int row = 9; row <= 14; ++row) {
    EXPECT_EQ(Color(3, row), 2) << "green number, row " << row;
    EXPECT_EQ(Color(4, row), 15);
    EXPECT_EQ(Color(8, row), 15);
  }
  EXPECT_EQ(console().WhereX(), 25);
  EXPECT_EQ(console().WhereY(), 18);
}

TEST_F(EstimateEditorTest, TypedEntryUpdatesTheRowInPlace) {
  WorkedDesign();
  // While the value is typed: the prompt on row 23, the estimates cell blank.
  RunUntilKeysEnd("2");
  EXPECT_EQ(Row(23), "B1:");
  EXPECT_EQ(Row(11), "  2:   B             32.0    3.20    S(B)");

  RunUntilKeysEnd("2-5\r");
  EXPECT_EQ(Model.Estimates[3], -5);
  EXPECT_EQ(Row(11), "  2:   B            200.0   20.00*   S(B)     -5");
  EXPECT_EQ(Row(23), "") << "the prompt row is blanked when the entry ends";
  EXPECT_EQ(Model.TermSS[3], 200.0);

  // The grand mean is typed at the prompt "u: "; a bad entry is asked again.
  RunUntilKeysEnd("0x\r40\r");
  EXPECT_EQ(Model.Estimates[1], 40);
  EXPECT_EQ(Row(9), "  0:   u          12800.0 1280.00**  S(B)     40");
}

TEST_F(EstimateEditorTest, ParameterLabelsRunLastLetterFastest) {
  BuildDesign(1, 1, 2, {3, 4});  // A 3 levels within, B 4 levels between
  EXPECT_EQ(ParameterLabel(1, 0), "u");
  const std::vector<std::string> ab = {"A1B1", "A1B2", "A1B3", "A2B1", "A2B2", "A2B3"};
  for (size_t k = 0; k < ab.size(); ++k) EXPECT_EQ(ParameterLabel(4, static_cast<int>(k)), ab[k]);
  EXPECT_EQ(ParameterLabel(2, 1), "A2");

  // Typing the six values of AB shows them all in the estimates cell.
  RunUntilKeysEnd(
      "3"
      "1\r"
      "2\r"
      "3\r"
      "4\r"
      "5\r"
      "6\r");
  EXPECT_EQ(Row(12).substr(46), "1 2 3 4 5 6");
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Model.Estimates[Model.TermStart[4] + k], k + 1);

  // An index above 9 continues with the characters after '9'.
  InitModelState();
  BuildDesign(0, 1, 2, {12});
  EXPECT_EQ(ParameterLabel(2, 9), "A:");
  EXPECT_EQ(ParameterLabel(2, 10), "A;");
}

TEST_F(EstimateEditorTest, LabelsNameEveryFactorOfTermsWithCutNames) {
  // B = 11, S = 1, K at 3 levels: the name of ABCDEFGHIJK is cut to 10
  // letters, but its two parameters must still be told apart by K's index.
  std::vector<int16_t> levels(11, 2);
  levels[10] = 3;
  BuildDesign(0, 11, 1, levels);
  ASSERT_EQ(Model.TermName[2048], "ABCDEFGHIJ");
  EXPECT_EQ(ParameterLabel(2048, 0), "A1B1C1D1E1F1G1H1I1J1K1");
  EXPECT_EQ(ParameterLabel(2048, 1), "A1B1C1D1E1F1G1H1I1J1K2");
  // Every parameter of every fixed term has a label of its own, one letter
  // and index per factor of the term.
  for (int t = 2; t <= Model.NumFixedTerms; ++t) {
    const int factors = std::popcount(static_cast<unsigned>(t - 1));
    std::set<std::string> seen;
    for (int k = 0; k < Model.TermDf[t]; ++k) {
      const std::string label = ParameterLabel(t, k);
      ASSERT_EQ(label.size(), static_cast<size_t>(2 * factors)) << t << " " << label;
      ASSERT_TRUE(seen.insert(label).second) << t << " " << label;
    }
  }

  // Subject terms: within letters and S, also where the name loses the S.
  InitModelState();
  BuildDesign(10, 0, 2, std::vector<int16_t>(10, 2));
  const int last = Model.NumTerms;
  ASSERT_EQ(Model.TermName[static_cast<size_t>(last)], "ABCDEFGHIJ");
  ASSERT_EQ(Model.TermDf[last], 1);
  EXPECT_EQ(ParameterLabel(last, 0), "A1B1C1D1E1F1G1H1I1J1S1");
  EXPECT_EQ(ParameterLabel(Model.NumFixedTerms + 2, 0), "A1S1");
}

TEST_F(EstimateEditorTest, LongRowsOfALargeDesignStayOnTheirRows) {
  // 4 within x 3 between factors at 3 levels: page 13 holds the high-order
  // terms, with error-term names of up to 10 letters and up to 128 values.
  BuildDesign(4, 3, 2, std::vector<int16_t>(7, 3));
  for (int j = 1; j <= Model.NumObs; ++j) Model.Estimates[j] = 1;
  const std::string to_page_13(12, 'N');
  RunUntilKeysEnd(to_page_13);
  ASSERT_EQ(Row(5).substr(0, 58), "Specification of Terms in Linear Model:            Page 13");
  const auto check_page = [&] {
    for (int t = 121; t <= 130; ++t) {
      const std::string row = Row(9 + t - 121);
      SCOPED_TRACE(row);
      ASSERT_LE(row.size(), 80u);
      const std::string name = Model.TermName[static_cast<size_t>(t)];
      EXPECT_EQ(row.substr(0, 7 + name.size()), "  " + std::to_string(t - 121) + ":   " + name);
      if (t > Model.NumFixedTerms) {
        EXPECT_EQ(row.substr(46), "random");
        continue;
      }
      // The whole error-term name, then the values: all of them, or as
      // many as fit the row and the mark that more follow.
      const std::string et = Model.TermName[static_cast<size_t>(ErrorTerm(Model, t))];
      const size_t at = row.find("  " + et + " ");
      ASSERT_NE(at, std::string::npos) << et;
      const size_t from = row.find_first_not_of(' ', at + 2 + et.size());
      ASSERT_GE(from, 46u);
      const std::string values = row.substr(from);
      std::string all;
      for (int k = 0; k < Model.TermDf[t]; ++k) all += "1 ";
      all.pop_back();
      if (all.size() + from > 80) {
        EXPECT_EQ(values.substr(values.size() - 5), "1 ...");
      } else {
        EXPECT_EQ(values, all);
      }
    }
    EXPECT_EQ(Row(19), "");
    EXPECT_EQ(Row(20), "Type green number to change estimate(s) for corresponding source, or");
  };
  check_page();
  EXPECT_NE(Row(16).find("ABCDS(EFG) 1 1 1"), std::string::npos) << Row(16);

  // Escape during the 128 values of ABCDEFG keeps every value as it was.
  RunUntilKeysEnd(to_page_13 + "7" + "5\r6\r7\r\x1b");
  for (int j = Model.TermStart[128]; j < Model.TermStart[128] + 128; ++j) {
    ASSERT_EQ(Model.Estimates[j], 1) << j;
  }
  EXPECT_EQ(Row(23), "");
  check_page();
}

TEST_F(EstimateEditorTest, SubjectTermWithOneParameterIsTypedAsS1) {
  // No between factor, 2 subjects: S has one parameter.
  BuildDesign(1, 0, 2, {3});
  ASSERT_EQ(Model.TermName[3], "S");
  ASSERT_EQ(Model.TermDf[3], 1);
  RunUntilKeysEnd("2");
  EXPECT_EQ(Row(23), "S1:");
  RunUntilKeysEnd("24\r");
  EXPECT_EQ(Model.Estimates[Model.TermStart[3]], 4);
  EXPECT_EQ(Row(11).substr(46), "random");
  // AS has two parameters: drawn after asking for a maximum.
  RunUntilKeysEnd("3");
  EXPECT_EQ(Row(23), "Maximum:");
}

TEST_F(EstimateEditorTest, RandomEntryDrawsSymmetricValuesAndRefreshesEveryFTest) {
  BuildDesign(1, 1, 2, {2, 2});
  SetEstimates({50, 3, -2, 1, 0, 0, 0, 0});
  RunUntilKeysEnd("");
  // No subject variation yet: every F is 1000.00 with the error sum of squares 0.
  EXPECT_EQ(Row(9).substr(25, 16), " 1000.00**  S(B)");

  SetRandomSeeds(Seeds, 11, 22, 33);
  RunUntilKeysEnd("46\r");
  // The draws: 2r - 2 - Maximum with r = RandomInt(Seeds, Maximum + 1).
  SetRandomSeeds(Seeds, 11, 22, 33);
  for (int j = 0; j < Model.TermDf[5]; ++j) {
    const int expected = 2 * RandomInt(Seeds, 7) - 8;
    EXPECT_EQ(Model.Estimates[Model.TermStart[5] + j], expected);
  }
  ASSERT_GT(Model.TermSS[5], 0.0) << "choose seeds that draw a value other than 0";
  // The fixed terms tested against S(B) show their new F, those tested
  // against AS(B) keep theirs.
  for (int t : {1, 3}) EXPECT_EQ(Row(8 + t).substr(25, 16), FTestText(t)) << t;
  for (int t : {2, 4}) EXPECT_EQ(Row(8 + t).substr(25, 17), " 1000.00**  AS(B)") << t;
  EXPECT_NE(FTestText(1), " 1000.00**  S(B)");
  EXPECT_EQ(Row(13).substr(46), "random");
}

TEST_F(EstimateEditorTest, MaximumOutsideTheRangeIsRefused) {
  WorkedDesign();
  RunUntilKeysEnd("4-1\r");
  EXPECT_EQ(Row(24), "Maximum must be from 0 to 32766; type another.");
  EXPECT_EQ(Row(23), "Maximum:");

  RunUntilKeysEnd("432767\r0\r");
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(Model.Estimates[5], 0);
  EXPECT_EQ(Model.Estimates[6], 0);
  EXPECT_EQ(Row(13), "  4:   S(B)           0.0                     random");

  SetRandomSeeds(Seeds, 1, 2, 3);
  RunUntilKeysEnd("432766\r");
  for (int j = 5; j <= 6; ++j) {
    EXPECT_GE(Model.Estimates[j], -32766);
    EXPECT_LE(Model.Estimates[j], 32766);
    EXPECT_EQ(Model.Estimates[j] % 2, 0);
  }
}

TEST_F(EstimateEditorTest, TwelveTermsMakeTwoPages) {
  BuildDesign(2, 1, 2, {2, 2, 2});
  ASSERT_EQ(Model.NumTerms, 12);
  RunUntilKeysEnd("");
  EXPECT_EQ(Row(5), "Specification of Terms in Linear Model:            Page 1 of 2");
  EXPECT_EQ(Row(18).substr(0, 12), "  9:   AS(C)");
  EXPECT_EQ(Row(22), "type Ctrl-Q to proceed:");

  // Page 2: terms 11 and 12 with the digits 0 and 1 only; N there stays.
  RunUntilKeysEnd("nn2");
  EXPECT_EQ(Rows(5, 14),
            "Specification of Terms in Linear Model:            Page 2 of 2\n"
            "\n"
            " Num   Source        MS       F       ET     Estimates\n"
            "----   ------    -------- -------    -----   ------------------------->\n"
            "  0:   BS(C)          0.0                     random\n"
            "  1:   ABS(C)         0.0                     random\n"
            "\n"
            "Type green number to change estimate(s) for corresponding source, or\n"
            "type C, N, or P to view Cell means, Next page, or Previous page, or\n"
            "type Ctrl-Q to proceed:\n");
  EXPECT_EQ(Row(23), "") << "digit 2 is not a term of page 2";
  EXPECT_EQ(console().WhereY(), 14);

  RunUntilKeysEnd("n1");
  EXPECT_EQ(Row(23), "Maximum:");

  RunUntilKeysEnd("np");
  EXPECT_EQ(Row(5), "Specification of Terms in Linear Model:            Page 1 of 2");
}

TEST_F(EstimateEditorTest, SinglePageIgnoresNAndPAndEqualsSign) {
  WorkedDesign();
  RunUntilKeysEnd("");
  const std::string before = console().Text();
  RunUntilKeysEnd("np=x");
  EXPECT_EQ(console().Text(), before);
}

TEST_F(EstimateEditorTest, CellMeansPauseAtOnceThenThePageComesBack) {
  WorkedDesign();
  RunUntilKeysEnd("c");
  EXPECT_EQ(Row(25), "Type space to continue :");
  EXPECT_EQ(Row(24), "A2 B2          50");
  EXPECT_EQ(Row(15), "Cell:        Mean:");

  // The view counts its lines from 0, whatever an earlier view left.
  RunUntilKeysEnd("c ");
  EXPECT_EQ(Row(5), "Specification of Terms in Linear Model:            Page 1 of 1");
  EXPECT_EQ(Row(9), "  0:   u          20000.0 2000.00**  S(B)     50");
}

TEST_F(EstimateEditorTest, TermsWithoutParametersHaveABlankMeanSquare) {
  // One subject per group: the subject terms have no parameters.
  BuildDesign(1, 1, 1, {2, 2});
  RunUntilKeysEnd("4");
  EXPECT_EQ(Row(13), "  4:   S(B)" + std::string(35, ' ') + "random");
  EXPECT_EQ(Row(14), "  5:   AS(B)" + std::string(34, ' ') + "random");
  EXPECT_EQ(Row(23), "") << "nothing to type";
}

TEST_F(EstimateEditorTest, AVeryLongEstimatesCellStopsAtTheEndOfItsRow) {
  // AB with 13 x 13 = 169 parameters of 7 characters each: more than the
  // screen holds below its row. The cell shows the values that fit its row
  // and the mark that more follow; the rows below keep their own text.
  BuildDesign(0, 2, 2, {14, 14});
  ASSERT_EQ(Model.TermDf[4], 169);
  for (int k = 0; k < 169; ++k) Model.Estimates[Model.TermStart[4] + k] = -10000;
  const uint64_t scrolls = console().Screen().Scrolls();
  RunUntilKeysEnd("");
  EXPECT_EQ(console().Screen().Scrolls(), scrolls);
  EXPECT_EQ(Row(5), "Specification of Terms in Linear Model:            Page 1 of 1");
  EXPECT_EQ(Row(12).substr(0, 9), "  3:   AB");
  EXPECT_EQ(Row(12).substr(46), "-10000 -10000 -10000 -10000 ...");
  EXPECT_EQ(Row(13).substr(0, 12), "  4:   S(AB)");
  EXPECT_EQ(Row(13).substr(46), "random");
  EXPECT_EQ(Row(14), "");
  EXPECT_EQ(Row(17), "type Ctrl-Q to proceed:");
}

TEST_F(EstimateEditorTest, CtrlQReturnsWithTheEstimatesAsTheyStand) {
  WorkedDesign();
  Keys("17\r" + kCtrlQ);
  EstimateEditor();
  EXPECT_EQ(Model.Estimates[2], 7);
  EXPECT_EQ(console().KeysLeft(), 0u);
}
