// The CSV layouts: whole files for designs with within and between factors,
// without within factors, without between factors, with one subject per
// group and without factors; scores written as the reports print them.
#include "documents/csv_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_set.h"
#include "documents/data_layout.h"
#include "reports/exercise.h"
#include "reports/report_fixture.h"

namespace {

// Compares whole CSV texts, byte for byte, with texts written out by hand. A test first calls
// Design, which fills the shared Model with scores that identify their observation. Long and Wide
// then write the current exercise into a string with CRLF line ends, one score per line or one
// subject per line. Because each score encodes its observation number, a swapped factor or subject
// shows up as a wrong number, not just a wrong label.
class CsvDataTest : public ConsoleTest {
 protected:
  // Builds the design and gives observation obs the score 10 x obs + 1, so
  // that every score says where it came from.
  void Design(int16_t W, int16_t B, int16_t S, const std::vector<int16_t>& levels) {
    BuildReportDesign(W, B, S, levels);
    // The cast to 16 bits holds the formula up to observation 3276; the largest design here has 20
    // observations, so its last score is 201.
    for (int32_t obs = 1; obs <= Model.NumObs; ++obs)
      Model.Scores[obs] = static_cast<int16_t>(10 * obs + 1);
  }
  static std::string Long() {
    StringDest dest("\r\n");
    WriteLongCsv(TheExercise(), dest);
    return dest.Text();
  }
  static std::string Wide() {
    StringDest dest("\r\n");
    WriteWideCsv(TheExercise(), dest);
    return dest.Text();
  }
};

TEST_F(CsvDataTest, EveryLayoutOfEveryShapeOfDesign) {
  struct Case {
    const char* what;
    int16_t W, B, S;
    std::vector<int16_t> levels;
    std::string long_csv, wide_csv;
  };
  // Observations run with the first within factor fastest, then subjects, then groups, and subject
  // numbers continue across groups. In the second case the long file follows that order, while the
  // wide columns turn it round: A1_B2 is observation 3, so subject 1's row reads 11,31,51 before
  // 21,41,61.
  const Case cases[] = {
      {"A within, B between",
       1,
       1,
       2,
       {2, 2},
       "subject,B,A,score\r\n"
       "1,B1,A1,11\r\n1,B1,A2,21\r\n2,B1,A1,31\r\n2,B1,A2,41\r\n"
       "3,B2,A1,51\r\n3,B2,A2,61\r\n4,B2,A1,71\r\n4,B2,A2,81\r\n",
       "subject,B,A1,A2\r\n1,B1,11,21\r\n2,B1,31,41\r\n3,B2,51,61\r\n4,B2,71,81\r\n"},
      {"A, B within (the first within factor slowest in the wide columns)",
       2,
       0,
       2,
       {2, 3},
       "subject,A,B,score\r\n"
       "1,A1,B1,11\r\n1,A2,B1,21\r\n1,A1,B2,31\r\n1,A2,B2,41\r\n1,A1,B3,51\r\n1,A2,B3,61\r\n"
       "2,A1,B1,71\r\n2,A2,B1,81\r\n2,A1,B2,91\r\n2,A2,B2,101\r\n2,A1,B3,111\r\n2,A2,B3,121\r\n",
       "subject,A1_B1,A1_B2,A1_B3,A2_B1,A2_B2,A2_B3\r\n"
       "1,11,31,51,21,41,61\r\n2,71,91,111,81,101,121\r\n"},
      {"A, B between (the first between factor fastest)",
       0,
       2,
       1,
       {2, 2},
       "subject,A,B,score\r\n1,A1,B1,11\r\n2,A2,B1,21\r\n3,A1,B2,31\r\n4,A2,B2,41\r\n",
       "subject,A,B,score\r\n1,A1,B1,11\r\n2,A2,B1,21\r\n3,A1,B2,31\r\n4,A2,B2,41\r\n"},
      {"A within, B between, one subject per group",
       1,
       1,
       1,
       {3, 2},
       "subject,B,A,score\r\n"
       "1,B1,A1,11\r\n1,B1,A2,21\r\n1,B1,A3,31\r\n2,B2,A1,41\r\n2,B2,A2,51\r\n2,B2,A3,61\r\n",
       "subject,B,A1,A2,A3\r\n1,B1,11,21,31\r\n2,B2,41,51,61\r\n"},
      {"no factors",
       0,
       0,
       3,
       {},
       "subject,score\r\n1,11\r\n2,21\r\n3,31\r\n",
       "subject,score\r\n1,11\r\n2,21\r\n3,31\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InitModelState();
    Design(c.W, c.B, c.S, c.levels);
    EXPECT_EQ(Long(), c.long_csv);
    EXPECT_EQ(Wide(), c.wide_csv);
  }
}

TEST_F(CsvDataTest, TwoDigitLevelsAndMixedDesignHaveOneColumnPerCell) {
  // A within with 10 levels, B between with 2: labels run to A10 and B2.
  Design(1, 1, 1, {10, 2});
  const std::string wide = Wide();
  EXPECT_EQ(wide.substr(0, wide.find('\r')), "subject,B,A1,A2,A3,A4,A5,A6,A7,A8,A9,A10");
  // Subject 2 at A10 is observation 10 + 10 = 20, hence 201. The line ends on both sides make the
  // match cover a complete line.
  EXPECT_NE(Long().find("\r\n2,B2,A10,201\r\n"), std::string::npos);
}

TEST_F(CsvDataTest, ScoresAreWrittenAsTheReportsPrintThem) {
  struct Case {
    int16_t places;
    int16_t score;
    const char* text;
    double value;
  };
  // These cover a minus sign kept when the whole part is zero, zeros padded after the point (12
  // with 3 places is 0.012), trailing zeros kept, and both ends of the 16-bit range.
  const Case cases[] = {
      {0, -5, "-5", -5.0},     {0, 32767, "32767", 32767.0}, {2, 5075, "50.75", 50.75},
      {2, -5, "-0.05", -0.05}, {2, 0, "0.00", 0.0},          {2, -32768, "-327.68", -327.68},
      {3, 12, "0.012", 0.012}, {1, -10, "-1.0", -1.0},       {7, 32767, "0.0032767", 0.0032767},
  };
  Design(0, 0, 1, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetDecimalPlaces(c.places);
    Model.Scores[1] = c.score;
    EXPECT_EQ(ScoreText(TheExercise(), 1), c.text);
    // The comparison is exact, so the value has to be the same double as the literal, with no
    // rounding error in the last bit.
    EXPECT_EQ(ScoreValue(TheExercise(), 1), c.value);
    EXPECT_EQ(Long(), std::string("subject,score\r\n1,") + c.text + "\r\n");
  }
}

}  // namespace
