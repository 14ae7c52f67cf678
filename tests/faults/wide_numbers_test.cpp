// Numbers wider than the usual columns of the plain ANOVA table: a sum of
// squares of nine digits or an F of five fills its field and must not run
// into the df, the mean square or the F beside it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "reports/anova_table.h"
#include "reports/exercise.h"
#include "reports/report_fixture.h"

namespace {

class WideNumbersTest : public ConsoleTest {};

TEST_F(WideNumbersTest, AnovaCellsThatFillTheirFieldsStayApart) {
  // u = 5000 over 8 scores: SS = MS = 200000000.0, eleven characters; its
  // error term S(B) has a mean square of 10, so F = 20000000.00.
  BuildReportDesign(1, 1, 2, {2, 2});
  SetParameters({5000, 3, -2, 1, 2, 1, 1, 0});
  StringDest dest;
  WriteAnovaPlain(TheExercise(), dest, false);
  std::vector<std::string> lines;
  std::istringstream in(dest.Text());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[2], "u              1 200000000.0 200000000.0 20000000.00**  S(B)");
  EXPECT_EQ(lines[3], "A              1       72.0       72.0   36.00*   AS(B)");
  EXPECT_EQ(lines[8], "TOTAL          8 200000136.0");
  // Every row still reads as its name, df, SS (and MS).
  for (size_t i = 2; i < lines.size(); ++i) {
    std::istringstream words(lines[i]);
    std::string name;
    int df = 0;
    double ss = 0, ms = 0;
    words >> name >> df >> ss >> ms;
    EXPECT_LE(df, 8) << lines[i];
    EXPECT_LT(ss, 1e9) << lines[i];
    EXPECT_LT(ms, 1e9) << lines[i];
  }
}

}  // namespace
