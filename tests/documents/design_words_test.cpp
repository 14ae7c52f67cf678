// The design in words and its short name, for designs of every shape.
#include "documents/design_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/exercise.h"
#include "reports/report_fixture.h"

namespace {

// Builds designs of different shapes and compares the full sentence and the short name with fixed
// texts. Both list within factors before between factors, and the wording changes with the number
// of factors and subjects.
class DesignWordsTest : public ConsoleTest {};

TEST_F(DesignWordsTest, NamesEveryShapeOfDesign) {
  struct Case {
    int16_t W, B, S;
    std::vector<int16_t> levels;
    std::string words, short_name;
  };
  // The group count is the product of the between levels, and the scores are all level counts
  // times subjects: 2 x 2 x 3 = 12 groups, times 2 subjects, gives 24. Without between factors the
  // groups go unmentioned, and one subject takes the singular.
  const Case cases[] = {
      {1,
       1,
       4,
       {3, 2},
       "Within-subjects factor A with 3 levels; between-subjects factor B with 2 levels; "
       "4 subjects in each of 2 groups; 24 scores",
       "A3 x B2 (A within, B between), S = 4"},
      {0, 0, 5, {}, "No factors; 5 subjects; 5 scores", "no factors, S = 5"},
      {2,
       0,
       1,
       {2, 3},
       "Within-subjects factors A and B with 2 and 3 levels; 1 subject; 6 scores",
       "A2 x B3 (A, B within), S = 1"},
      {0,
       3,
       2,
       {2, 2, 3},
       "Between-subjects factors A, B and C with 2, 2 and 3 levels; 2 subjects in each of 12 "
       "groups; 24 scores",
       "A2 x B2 x C3 (A, B, C between), S = 2"},
  };
  for (const Case& c : cases) {
    BuildReportDesign(c.W, c.B, c.S, c.levels);
    EXPECT_EQ(DesignInWords(TheExercise()), c.words);
    EXPECT_EQ(DesignShortName(TheExercise()), c.short_name);
    EXPECT_EQ(DesignShortName(TheExercise()).find('/'), std::string::npos);
  }
}

}  // namespace
