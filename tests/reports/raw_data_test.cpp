// The raw data listing: groups, cell headers, value fields and paging.
#include "reports/raw_data.h"

#include <gtest/gtest.h>

#include "reports/exercise.h"
#include "reports/report_fixture.h"
#include "screen/paging.h"

class RawDataTest : public ConsoleTest {};

TEST_F(RawDataTest, SmallExample) {
  BuildSmallExample();
  StringDest dest;
  WriteRawData(TheExercise(), dest, false);
  EXPECT_EQ(dest.Text(),
            "Group B1:\n"
            "          A1  A2\n"
            "Sub  1:   55  45\n"
            "Sub  2:   49  43\n"
            "\n"
            "Group B2:\n"
            "          A1  A2\n"
            "Sub  1:   55  51\n"
            "Sub  2:   53  49\n");
}

TEST_F(RawDataTest, WithinCellsRunFirstFactorFastestAndNarrowGapsStayOne) {
  // W = 3 (A, B, C within, D between): the gap 4 - 6 is raised to 1, so
  // each cell is 7 columns wide.
  std::vector<int> values(16, 0);
  values[0] = 7;
  BuildReportDesign(3, 1, 1, {2, 2, 2, 2});
  SetParameters(values);
  StringDest dest;
  WriteRawData(TheExercise(), dest, false);
  EXPECT_EQ(dest.Text(),
            "Group D1:\n"
            "         A1B1C1 A2B1C1 A1B2C1 A2B2C1 A1B1C2 A2B1C2 A1B2C2 A2B2C2\n"
            "Sub  1:       7      7      7      7      7      7      7      7\n"
            "\n"
            "Group D2:\n"
            "         A1B1C1 A2B1C1 A1B2C1 A2B2C1 A1B1C2 A2B1C2 A1B2C2 A2B2C2\n"
            "Sub  1:       7      7      7      7      7      7      7      7\n");
}

TEST_F(RawDataTest, DesignsWithoutWithinOrBetweenFactors) {
  // W = 0: no header line, one 4-column value per subject, even with decimals.
  BuildReportDesign(0, 2, 1, {2, 2});
  SetParameters({20, 3, 1, 0});
  SetDecimalPlaces(1);
  StringDest no_within;
  WriteRawData(TheExercise(), no_within, false);
  EXPECT_EQ(no_within.Text(),
            "Group A1B1:\n"
            "Sub  1:  2.4\n"
            "\n"
            "Group A2B1:\n"
            "Sub  1:  1.8\n"
            "\n"
            "Group A1B2:\n"
            "Sub  1:  2.2\n"
            "\n"
            "Group A2B2:\n"
            "Sub  1:  1.6\n");

  // B = 0: no group line and no empty line.
  SetDecimalPlaces(0);
  BuildReportDesign(1, 0, 2, {2});
  SetParameters({9, 1, 2, 1});
  StringDest no_between;
  WriteRawData(TheExercise(), no_between, false);
  EXPECT_EQ(no_between.Text(),
            "          A1  A2\n"
            "Sub  1:   13   9\n"
            "Sub  2:    7   7\n");
}

TEST_F(RawDataTest, DecimalPlacesWidenTheCells) {
  // P = 2, W = 1: the gap is 6 and the field 8; 5075 prints as 50.75.
  BuildReportDesign(1, 0, 2, {2});
  SetParameters({5075, 0, 0, 0});
  SetDecimalPlaces(2);
  StringDest dest;
  WriteRawData(TheExercise(), dest, false);
  EXPECT_EQ(dest.Text(),
            "              A1      A2\n"
            "Sub  1:    50.75   50.75\n"
            "Sub  2:    50.75   50.75\n");
  // A negative count of decimals prints as none.
  SetParameters({507, 0, 0, 0});
  Out.DecimalPlaces = -2;
  dest.Clear();
  WriteRawData(TheExercise(), dest, false);
  EXPECT_EQ(dest.Text(),
            "          A1  A2\n"
            "Sub  1:  507 507\n"
            "Sub  2:  507 507\n");
}

TEST_F(RawDataTest, PagedListingPausesAfter24Lines) {
  // 3 groups of a group line, a cell line and 8 subjects, and the 2 empty
  // lines between the groups: 32 lines.
  BuildReportDesign(1, 1, 8, {2, 3});
  SetParameters(std::vector<int>(48, 0));
  Keys(" ");
  WriteOnPagedScreen(Bound(WriteRawData));
  EXPECT_EQ(console().KeysLeft(), 0u);
  EXPECT_EQ(PageLines(), 32 - 24);

  // Without the space the pause waits for it (here the script ends).
  Keys("x");
  PageLines() = 0;
  const ProgramEnd e = ExpectExit([] { WriteOnPagedScreen(Bound(WriteRawData)); });
  EXPECT_NE(e.code, 0);
}

TEST_F(RawDataTest, ValuesThatFillTheirFieldStayApart) {
  // One within factor at 2 levels: a 4-column field. u = 5000, A = 75 gives
  // 5075 and 4925; u = -900, A = 99 would give -801 and -999.
  BuildReportDesign(1, 0, 1, {2});
  SetParameters({5000, 75});
  StringDest dest;
  WriteRawData(TheExercise(), dest, false);
  EXPECT_EQ(dest.Text(),
            "          A1  A2\n"
            "Sub  1: 5075 4925\n");
  SetParameters({-900, 99});
  dest.Clear();
  WriteRawData(TheExercise(), dest, false);
  EXPECT_EQ(dest.Text(),
            "          A1  A2\n"
            "Sub  1: -801 -999\n");
}

TEST_F(RawDataTest, TwoDigitLevelLabelsStandOverTheirValues) {
  // Each case: a design whose cell labels reach two-digit levels. Every
  // label must end in the column where its values end, with a blank before
  // it; a field widens only where a label would have no blank.
  struct Case {
    int16_t w, b, s;
    std::vector<int16_t> levels;
    int16_t decimals;
    size_t field;  // columns of every header cell and value field
  };
  const Case cases[] = {
      {1, 0, 2, {12}, 0, 4},        // A10..A12 (3) fit the 4-column field
      {2, 0, 1, {10, 2}, 0, 6},     // A10B1 (5) fills the 5-column field: widened
      {2, 1, 1, {2, 11, 2}, 1, 6},  // one decimal: the 6 columns hold A2B11 and a blank
      {3, 0, 1, {2, 2, 10}, 0, 8},  // A1B1C10 (7) and a blank
  };
  for (const Case& c : cases) {
    std::string levels;
    for (const int16_t l : c.levels) levels += " " + std::to_string(l);
    SCOPED_TRACE(testing::Message() << "W=" << c.w << " levels" << levels);
    SetDecimalPlaces(c.decimals);
    BuildReportDesign(c.w, c.b, c.s, c.levels);
    std::vector<int> values(static_cast<size_t>(Model.NumObs), 0);
    values[0] = 7;
    SetParameters(values);
    StringDest dest;
    WriteRawData(TheExercise(), dest, false);
    std::vector<std::string> lines;
    std::string line;
    for (char ch : dest.Text()) {
      if (ch == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += ch;
      }
    }
    const size_t cells = static_cast<size_t>(Model.WithinCells);
    const std::string value = c.decimals == 0 ? "7" : "0.7";
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& l = lines[i];
      if (l.rfind("Sub ", 0) == 0) {
        ASSERT_EQ(l.size(), 8 + cells * c.field) << l;
        for (size_t k = 0; k < cells; ++k) {
          EXPECT_EQ(l.substr(8 + k * c.field, c.field),
                    std::string(c.field - value.size(), ' ') + value)
              << l;
        }
      } else if (l.rfind("        ", 0) == 0) {
        ASSERT_EQ(l.size(), 8 + cells * c.field) << l;
        for (size_t k = 0; k < cells; ++k) {
          const std::string cell = l.substr(8 + k * c.field, c.field);
          EXPECT_EQ(cell[0], ' ') << l;
          EXPECT_NE(cell.back(), ' ') << l;
          EXPECT_EQ(cell.find(' ', cell.find_first_not_of(' ')), std::string::npos) << l;
        }
      }
    }
  }
  SetDecimalPlaces(0);
}

TEST_F(RawDataTest, TwelveLevelHeaderReadsInFull) {
  BuildReportDesign(1, 0, 1, {12});
  SetParameters(std::vector<int>(12, 0));
  StringDest dest;
  WriteRawData(TheExercise(), dest, false);
  EXPECT_EQ(dest.Text(),
            "          A1  A2  A3  A4  A5  A6  A7  A8  A9 A10 A11 A12\n"
            "Sub  1:    0   0   0   0   0   0   0   0   0   0   0   0\n");
}
