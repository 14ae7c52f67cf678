// Decimal places so many that 10 to the power 2P is beyond the range of a
// double: every sum of squares would be divided by infinity and printed as
// 0 (and, from 309 on, every value too). The options dialog refuses them.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "output/options_dialog.h"
#include "reports/anova_table.h"
#include "reports/exercise.h"
#include "reports/report_fixture.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"

namespace {

class DecimalPlacesTest : public ConsoleTest {
 protected:
  void RunUntilKeysEnd(const std::string& keys) {
    ::Run.TeacherMode = true;
    Keys(keys);
    ExpectExit([] { OutputOptionsDialog(Out, Model, ::Run); });
  }
};

TEST_F(DecimalPlacesTest, PlacesWhoseDivisorsOverflowAreRefused) {
  for (const char* typed : {"155", "308", "309", "32767"}) {
    SCOPED_TRACE(typed);
    ResetProgramState();
    RunUntilKeysEnd(std::string("p") + typed + "\r");
    EXPECT_EQ(Out.DecimalPlaces, 0);
    EXPECT_EQ(Out.SSDivisor, 1.0);
    EXPECT_EQ(Row(14), "Decimal places must be from 0 to 154; type another number.");
  }
}

TEST_F(DecimalPlacesTest, TheMostPlacesStillPrintTheSumsOfSquares) {
  RunUntilKeysEnd("p154\r");
  ASSERT_EQ(Out.DecimalPlaces, 154);
  EXPECT_TRUE(std::isfinite(Out.SSDivisor));
  // The small example: the grand mean's SS is 20000, printed as 2e-304.
  BuildReportDesign(1, 1, 2, {2, 2});
  SetParameters({50, 3, -2, 1, 2, 1, 1, 0});
  StringDest dest;
  WriteAnovaPlain(TheExercise(), dest, false);
  std::istringstream in(dest.Text());
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  std::getline(in, line);
  std::istringstream words(line);
  std::string name;
  int df = 0;
  std::string ss;
  words >> name >> df >> ss;
  EXPECT_EQ(name, "u");
  // 309 decimals: 303 zeros, then 2 and 305 more zeros.
  ASSERT_EQ(ss.size(), 311u) << ss;
  EXPECT_EQ(ss.substr(0, 2), "0.");
  EXPECT_EQ(ss.find_first_not_of("0."), 305u) << ss;
  EXPECT_EQ(ss[305], '2');
}

}  // namespace
