// The names of factors, levels and cells: the letters of the largest design,
// level numbers of several digits, the separators of every label form, and
// the term table naming its main effects by the same letters.
#include "model/factor_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/model_fixture.h"
#include "model/model_state.h"
#include "test_support.h"

namespace {

TEST(FactorNamesTest, LettersOfEveryFactorAndTheirInverse) {
  // A design has at most 11 factors (more would exceed the term table).
  const std::string letters = "ABCDEFGHIJK";
  for (int k = 1; k <= 11; ++k) {
    EXPECT_EQ(FactorLetter(k), letters[static_cast<size_t>(k - 1)]) << k;
    EXPECT_EQ(FactorName(k), std::string(1, letters[static_cast<size_t>(k - 1)])) << k;
    EXPECT_EQ(FactorOfLetter(FactorLetter(k)), k) << k;
  }
}

TEST(FactorNamesTest, LevelAndCellLabels) {
  EXPECT_EQ(LevelLabel(1, 1), "A1");
  EXPECT_EQ(LevelLabel(11, 16383), "K16383");
  struct Case {
    std::vector<int> factors, levels;
    const char* separator;
    const char* label;
  };
  const Case cases[] = {
      {{}, {}, " ", ""},
      {{2}, {12}, " ", "B12"},
      {{1, 3}, {2, 1}, " ", "A2 C1"},
      {{1, 2, 3}, {1, 2, 3}, "", "A1B2C3"},
      {{2, 4}, {3, 10}, "_", "B3_D10"},
      {{1, 2}, {1, 2}, "\\,", "A1\\,B2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CellLabel(c.factors, c.levels, c.separator), c.label) << c.label;
  }
  // Consecutive factors from a first one: the form of the raw data's groups.
  EXPECT_EQ(CellLabel(3, {2, 1, 4}, ""), "C2D1E4");
  EXPECT_EQ(CellLabel(1, {}, "_"), "");
}

class FactorNamesModelTest : public ConsoleTest {};

TEST_F(FactorNamesModelTest, TermTableNamesMainEffectsByTheFactorNames) {
  BuildDesign(2, 1, 3, {3, 2, 4});
  for (int k = 1; k <= 3; ++k) {
    // The main effect of factor k is fixed term 1 + 2^(k - 1).
    EXPECT_EQ(Model.TermName[static_cast<size_t>(1 + (1 << (k - 1)))], FactorName(k)) << k;
  }
}

TEST_F(FactorNamesModelTest, FixedTermFactorsAreTheLettersOfTheTermsName) {
  BuildDesign(2, 1, 3, {3, 2, 4});
  EXPECT_TRUE(FixedTermFactors(Model.NumFactors, 1).empty());
  for (int t = 2; t <= Model.NumFixedTerms; ++t) {
    std::string letters;
    for (const int k : FixedTermFactors(Model.NumFactors, t)) letters += FactorName(k);
    EXPECT_EQ(letters, Model.TermName[static_cast<size_t>(t)]) << t;
  }
}

}  // namespace
