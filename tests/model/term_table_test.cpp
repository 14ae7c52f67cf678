// The model build: sizes and whole term tables of known designs, the edge
// designs, the progress line, rebuilds and the designs it refuses.
#include "model/term_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_set.h"
#include "model/model_fixture.h"
#include "model/model_state.h"
#include "test_support.h"

namespace {

// One expected row of the term table. The rows are listed by term number, so row 0 is the data
// term Y and row 1 the mean u. Fields are filled by position; reordering them breaks every table
// below.
struct TermRow {
  std::string name;
  std::string subscript;
  // Degrees of freedom, which is also the number of columns the term owns. Row 0 holds N instead.
  int df;
  int start;  // -1: not compared (term 0)
  // In the tables below this is name length + subscript length + 3. The last term goes without the
  // 3, and u has 6: AB/ij gives 2 + 2 + 3 = 7, the closing AS(B)/ijk gives 5 + 3 = 8.
  int width;
};

// Expected design counts, also filled by position. With W within and B between factors, fixed is
// 2^(W+B), subject is 2^W and terms is their sum; cells is within x groups and obs is cells x S.
struct Sizes {
  int fixed, subject, terms, within, groups, cells, obs;
};

// The checks read the global Model, so a test must build a design before calling them.
class TermTableTest : public ConsoleTest {
 protected:
  static void ExpectSizes(const Sizes& s) {
    EXPECT_EQ(Model.NumFixedTerms, s.fixed);
    EXPECT_EQ(Model.NumSubjectTerms, s.subject);
    EXPECT_EQ(Model.NumTerms, s.terms);
    EXPECT_EQ(Model.WithinCells, s.within);
    EXPECT_EQ(Model.NumGroups, s.groups);
    EXPECT_EQ(Model.NumCells, s.cells);
    EXPECT_EQ(Model.NumObs, s.obs);
  }
  static void ExpectTable(const std::vector<TermRow>& rows) {
    // A wrong row count has to stop here, because the loop indexes the model's arrays by row
    // number. ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(static_cast<int>(rows.size()), Model.NumTerms + 1);
    for (size_t t = 0; t < rows.size(); ++t) {
      const auto i = static_cast<int64_t>(t);
      EXPECT_EQ(Model.TermName[t], rows[t].name) << "term " << t;
      EXPECT_EQ(Model.TermSubscript[t], rows[t].subscript) << "term " << t;
      EXPECT_EQ(Model.TermDf[i], rows[t].df) << "term " << t;
      if (rows[t].start >= 0) {
        EXPECT_EQ(Model.TermStart[i], rows[t].start) << "term " << t;
      }
      EXPECT_EQ(Model.TermWidth[i], rows[t].width) << "term " << t;
    }
  }
  // Checks what a build must leave behind for the data step: estimates and sums of squares at
  // zero, and arrays sized for this design. Estimates count from 1, while the term arrays also
  // have an entry 0.
  static void ExpectStorageCleared() {
    for (int j = 1; j <= Model.NumObs; ++j) EXPECT_EQ(Model.Estimates[j], 0);
    for (int t = 0; t <= Model.NumTerms; ++t) EXPECT_EQ(Model.TermSS[t], 0.0);
    EXPECT_EQ(Model.TermCodes.size(), static_cast<size_t>(Model.NumTerms) + 1);
    EXPECT_EQ(Model.Scores.Length(), Model.NumObs);
    EXPECT_TRUE(Model.DataEffects.empty());
    EXPECT_TRUE(Model.Built);
  }
};

// Fixed terms follow binary counting with A as the lowest bit, so term t stands for the factor set
// t - 1: term 4 is 3 = A + B. S(B) has 2 groups x (3 - 1) = 4 df, and AS(B) has 2 x 4 = 8. The
// last term ends at column 11 + 8 - 1 = 18 = N.
TEST_F(TermTableTest, WorkedExampleOneWithinOneBetween) {
  BuildWorkedExample();
  ExpectSizes({4, 2, 6, 3, 2, 6, 18});
  ExpectTable({
      {"Y", "ijk", 18, -1, 7},
      {"u", "", 1, 1, 6},
      {"A", "i", 2, 2, 5},
      {"B", "j", 1, 4, 5},
      {"AB", "ij", 2, 5, 7},
      {"S(B)", "jk", 4, 7, 9},
      {"AS(B)", "ijk", 8, 11, 8},
  });
  ExpectStorageCleared();
}

// C is the third bit, so it comes after AB and not after B. The subject terms repeat the same
// count over the within factors A and B only, each nested in C.
TEST_F(TermTableTest, WorkedExampleTwoWithinOneBetween) {
  BuildDesign(2, 1, 2, {2, 3, 2});
  ExpectSizes({8, 4, 12, 6, 2, 12, 24});
  ExpectTable({
      {"Y", "ijkl", 24, -1, 8},
      {"u", "", 1, 1, 6},
      {"A", "i", 1, 2, 5},
      {"B", "j", 2, 3, 5},
      {"AB", "ij", 2, 5, 7},
      {"C", "k", 1, 7, 5},
      {"AC", "ik", 1, 8, 7},
      {"BC", "jk", 2, 9, 7},
      {"ABC", "ijk", 2, 11, 9},
      {"S(C)", "kl", 2, 13, 9},
      {"AS(C)", "ikl", 2, 15, 11},
      {"BS(C)", "jkl", 4, 17, 11},
      {"ABS(C)", "ijkl", 4, 21, 10},
  });
  ExpectStorageCleared();
}

// Designs where a part of the model vanishes. Without factors only u and S remain. With one
// subject per group the subject terms have 0 df and share start N + 1 = 7. Without between factors
// S has no parentheses, and without within factors a single subject term is left.
TEST_F(TermTableTest, EdgeDesigns) {
  struct Case {
    const char* what;
    int16_t W, B, S;
    std::vector<int16_t> levels;
    Sizes sizes;
    std::vector<TermRow> rows;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"no factors", 0, 0, 3, {}, {1, 1, 2, 1, 1, 1, 3},
       {{"Y", "i", 3, -1, 5}, {"u", "", 1, 1, 6}, {"S", "i", 2, 2, 2}}},
      {"one subject per group", 1, 1, 1, {3, 2}, {4, 2, 6, 3, 2, 6, 6},
       {{"Y", "ijk", 6, -1, 7},
        {"u", "", 1, 1, 6},
        {"A", "i", 2, 2, 5},
        {"B", "j", 1, 4, 5},
        {"AB", "ij", 2, 5, 7},
        {"S(B)", "jk", 0, 7, 9},
        {"AS(B)", "ijk", 0, 7, 8}}},
      {"no between factor", 2, 0, 2, {2, 3}, {4, 4, 8, 6, 1, 6, 12},
       {{"Y", "ijk", 12, -1, 7},
        {"u", "", 1, 1, 6},
        {"A", "i", 1, 2, 5},
        {"B", "j", 2, 3, 5},
        {"AB", "ij", 2, 5, 7},
        {"S", "k", 1, 7, 5},
        {"AS", "ik", 1, 8, 7},
        {"BS", "jk", 2, 9, 7},
        {"ABS", "ijk", 2, 11, 6}}},
      {"no within factor", 0, 2, 2, {2, 3}, {4, 1, 5, 1, 6, 6, 12},
       {{"Y", "ijk", 12, -1, 7},
        {"u", "", 1, 1, 6},
        {"A", "i", 1, 2, 5},
        {"B", "j", 2, 3, 5},
        {"AB", "ij", 2, 5, 7},
        {"S(AB)", "ijk", 6, 7, 8}}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BuildDesign(c.W, c.B, c.S, c.levels);
    ExpectSizes(c.sizes);
    ExpectTable(c.rows);
  }
}

// Names and subscripts are cut at ten characters, and widths follow the cut text: term 2048 has 10
// + 10 + 3 = 23. The last term's full name ABCDEFGS(HIJK) is cut inside the parentheses, giving 10
// + 10 = 20.
TEST_F(TermTableTest, ElevenFactorsCutNamesAndSubscriptsToTenLetters) {
  // 7 within and 4 between factors of 2 levels, one subject per group.
  BuildDesign(7, 4, 1, std::vector<int16_t>(11, 2));
  ExpectSizes({2048, 128, 2176, 128, 16, 2048, 2048});
  EXPECT_EQ(Model.TermSubscript[0], "ijklmnopqr");
  EXPECT_EQ(Model.TermName[1024], "ABCDEFGHIJ");  // 10 factors: exactly ten letters
  EXPECT_EQ(Model.TermName[2048], "ABCDEFGHIJ");  // 11 factors: cut
  EXPECT_EQ(Model.TermSubscript[2048], "ijklmnopqr");
  EXPECT_EQ(Model.TermWidth[2048], 23);
  EXPECT_EQ(Model.TermName[2049], "S(HIJK)");
  EXPECT_EQ(Model.TermSubscript[2049], "pqrst");
  EXPECT_EQ(Model.TermName[2050], "AS(HIJK)");
  EXPECT_EQ(Model.TermName[2176], "ABCDEFGS(H");
  EXPECT_EQ(Model.TermSubscript[2176], "ijklmnopqr");
  EXPECT_EQ(Model.TermWidth[2176], 20);
  // With S = 1 the subject terms own no column and start past the last one.
  for (int t = 2049; t <= 2176; ++t) {
    EXPECT_EQ(Model.TermDf[t], 0);
    EXPECT_EQ(Model.TermStart[t], 2049);
  }
}

// Checks the rules instead of listed tables: each term starts where the one before it ends, and
// the df of terms 1 and up fill exactly N columns. For {2, 2, 3} the fixed terms give 36 cells and
// the subject terms 6 x 2 x 6 = 72, together N = 108.
TEST_F(TermTableTest, DfAddUpToNAndStartsChainOnVariedDesigns) {
  struct Case {
    int16_t W, B, S;
    std::vector<int16_t> levels;
  };
  const std::vector<Case> cases = {
      {3, 0, 4, {2, 3, 4}}, {0, 3, 2, {4, 2, 3}}, {2, 2, 3, {3, 2, 2, 3}}, {1, 0, 1, {5}}};
  for (const auto& c : cases) {
    BuildDesign(c.W, c.B, c.S, c.levels);
    int sum = 0;
    for (int t = 1; t <= Model.NumTerms; ++t) {
      if (t > 1) {
        EXPECT_EQ(Model.TermStart[t], Model.TermStart[t - 1] + Model.TermDf[t - 1]);
      }
      sum += Model.TermDf[t];
    }
    EXPECT_EQ(sum, Model.NumObs);
    EXPECT_EQ(Model.NumObs, ObservationCount(c.W, c.B, c.S, Model.Levels.Data()));
    EXPECT_EQ(Model.NumTerms, TermCount(c.W, c.B));
  }
}

// The earlier text leaves the cursor at the end of row 1, so the build must start a new line
// before its own message.
TEST_F(TermTableTest, ProgressLineShowsFourDotsAfterAnEmptyLine) {
  console().Write("levels done");
  BuildWorkedExample();
  EXPECT_EQ(Row(1), "levels done");
  // The progress text ".." and one dot after each of the four steps.
  EXPECT_EQ(Row(2), "Computing model ......");
  EXPECT_EQ(console().WhereY(), 3);
  EXPECT_EQ(console().WhereX(), 1);
}

// Goes from 12 terms to 6, so anything the build fails to reset shows up as a leftover. Term 3 is
// B in both designs, and its changed width must return to 5.
TEST_F(TermTableTest, RebuildReplacesEverythingAndRestoresWidths) {
  BuildDesign(2, 1, 2, {2, 3, 2});
  Model.TermWidth[3] = 20;
  Model.Estimates[5] = 9;
  Model.TermSS[2] = 4.0;
  BuildWorkedExample();
  EXPECT_EQ(Model.NumTerms, 6);
  EXPECT_EQ(Model.TermWidth[3], 5);
  ExpectStorageCleared();
  // Names of the larger earlier model are gone.
  EXPECT_EQ(Model.TermName[7], "");
  EXPECT_EQ(Model.TermName[12], "");
}

// Each case breaks one limit. The wrapping cases catch narrow arithmetic: 256 x 256 = 65536 is 0
// in 16 bits, and 2048 x 2048 x 1024 x 2 = 2^33 is 0 in 32 bits. The cases with too many terms
// keep N small, at 4096 and 2048, so only the term limit can refuse them.
TEST_F(TermTableTest, RefusesDesignsOutsideTheLimits) {
  struct Case {
    const char* what;
    int16_t W, B, S;
    std::vector<int16_t> levels;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"N above 32767", 2, 0, 1, {200, 200}, "problem is too large!"},
      {"N wraps 16 bits exactly", 2, 0, 1, {256, 256}, "problem is too large!"},
      {"N wraps 32 bits", 0, 3, 2, {2048, 2048, 1024}, "problem is too large!"},
      {"12 factors: more than 2200 terms", 12, 0, 1, std::vector<int16_t>(12, 2),
       "problem is too large!"},
      {"11 factors, 8 within: 2304 terms", 8, 3, 1, std::vector<int16_t>(11, 2),
       "problem is too large!"},
      {"S = 1 and N = 32767: subject terms would start at 32768",
       1,
       0,
       1,
       {32767},
       "problem is too large!"},
      {"negative W", -1, 1, 3, {2}, "the design is not valid"},
      {"S of 0", 1, 0, 0, {3}, "the design is not valid"},
      {"a level below 2", 1, 1, 3, {3, 1}, "the design is not valid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Keys("");
    SetDesign(c.W, c.B, c.S, c.levels);
    const ProgramEnd e = ExpectExit([] { BuildModel(Model); });
    // The model says why and prints nothing: the halt text is the driver's.
    EXPECT_EQ(e.error, ErrorCode::kDesignRefused);
    EXPECT_EQ(e.message, c.message);
    EXPECT_EQ(e.code, 1);
    // Only the opening text is there, without a step dot: the refusal comes before the first step
    // is finished.
    EXPECT_EQ(Row(2), "Computing model ..");
    EXPECT_EQ(Row(3), "");
    EXPECT_FALSE(Model.Built);
  }
}

TEST(DesignRefusalTest, AcceptsTheLargestDesignsAndNamesWhatItRefuses) {
  // Level arrays count from 1; entry 0 is a filler. Here 4681 x 7 = 32767, the largest N allowed.
  const int16_t one[] = {0, 4681};
  // N = 32767 fits when every term owns a column (S > 1) ...
  EXPECT_EQ(DesignRefusal(1, 0, 7, one), nullptr);
  // ... but not with S = 1, where the subject terms start at N + 1.
  const int16_t whole[] = {0, 32767};
  EXPECT_STREQ(DesignRefusal(1, 0, 1, whole), "problem is too large!");
  // Eight factors of 2 levels give 256 cells: 127 subjects make 32512 observations, 128 make
  // 32768, one too many.
  const int16_t shape[] = {0, 2, 2, 2, 2, 2, 2, 2, 2};
  EXPECT_EQ(DesignRefusal(4, 4, 127, shape), nullptr);
  EXPECT_STREQ(DesignRefusal(4, 4, 128, shape), "problem is too large!");
  // EXPECT_STREQ with nullptr passes only if the result is null too, so this design is accepted.
  EXPECT_STREQ(DesignRefusal(0, 1, 3, one), nullptr);
  EXPECT_STREQ(DesignRefusal(0, 1, -3, one), "the design is not valid");
}

// The product of eleven levels of 32767 would overflow even 64 bits, so the count must stop at
// kTooLargeCount + 1 instead of wrapping to a value that looks valid.
TEST(ObservationCountTest, CountsWideAndNeverWraps) {
  const int16_t big[] = {0,     32767, 32767, 32767, 32767, 32767,
                         32767, 32767, 32767, 32767, 32767, 32767};
  EXPECT_GT(ObservationCount(11, 0, 32767, big), 32767);
  EXPECT_EQ(ObservationCount(11, 0, 32767, big), kTooLargeCount + 1);
  const int16_t levels[] = {0, 3, 2};
  EXPECT_EQ(ObservationCount(1, 1, 3, levels), 18);
  // Without factors the count is S alone, and a null level array is allowed.
  EXPECT_EQ(ObservationCount(0, 0, 5, nullptr), 5);
  EXPECT_LT(ObservationCount(1, 1, 0, levels), 1);
  EXPECT_EQ(TermCount(11, 0), 4096);
  EXPECT_EQ(TermCount(7, 4), 2176);
  // 2^65534 fits no integer type; the result only has to stay above the term limit.
  EXPECT_GT(TermCount(32767, 32767), 2200);
}

}  // namespace
