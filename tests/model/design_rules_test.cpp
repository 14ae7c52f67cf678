// The design rules at their limits: each rule on both sides of its bound,
// the order in which broken rules are told, and agreement with the model
// build's own refusal over a sweep of small designs.
#include "model/design_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/model_state.h"
#include "model/term_table.h"

namespace {

struct RuleCase {
  int16_t w, b, s;
  std::vector<int16_t> levels;
  DesignRule rule;
  int level;
  int64_t count;
};

TEST(DesignRulesTest, EachRuleAtItsLimit) {
  using R = DesignRule;
  const RuleCase cases[] = {
      {0, 0, 1, {}, R::kNone, -1, 0},
      {-1, 0, 3, {}, R::kWithinNegative, -1, 0},
      {0, -1, 3, {}, R::kBetweenNegative, -1, 0},
      {0, 0, 0, {}, R::kNoSubject, -1, 0},
      {-1, -1, 0, {}, R::kWithinNegative, -1, 0},  // the first rule broken is told
      // 2^(W+B) + 2^W terms against 2200.
      {1, 10, 1, {}, R::kNone, -1, 0},          // 2050
      {0, 11, 1, {}, R::kNone, -1, 0},          // 2049
      {10, 1, 1, {}, R::kTooManyTerms, -1, 0},  // 3072
      {0, 12, 1, {}, R::kTooManyTerms, -1, 0},  // 4097
      // 2^F x S observations at 2 levels a factor against 32767.
      {0, 11, 15, {}, R::kNone, -1, 0},  // 30720
      {0, 11, 16, {}, R::kTooManyAtTwoLevels, -1, 32768},
      {0, 11, 16, {1}, R::kTooManyAtTwoLevels, -1, 32768},  // told before the levels
      {0, 0, 32767, {}, R::kNone, -1, 0},
      // Levels given: no more than the factors, each at least 2.
      {1, 0, 3, {3, 2}, R::kTooManyLevels, -1, 2},
      {2, 0, 3, {3, 2}, R::kNone, -1, 0},
      {2, 0, 3, {3, 1}, R::kLevelBelowTwo, 1, 0},
      {1, 1, 3, {-4}, R::kLevelBelowTwo, 0, 0},
      {2, 0, 3, {3}, R::kNone, -1, 0},  // the second factor has 2
      // The product of the levels times S against 32767.
      {1, 0, 3, {10922}, R::kNone, -1, 0},  // 32766
      {1, 0, 3, {10923}, R::kTooManyObservations, -1, 32769},
      {1, 1, 2, {16384, 2}, R::kTooManyObservations, -1, 65536},
      // One subject per group: the column after the last must fit 16 bits.
      {1, 0, 1, {32766}, R::kNone, -1, 0},
      {1, 0, 1, {32767}, R::kOneSubjectTooMany, -1, 32767},
      {0, 1, 1, {32767}, R::kOneSubjectTooMany, -1, 32767},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "W=" << c.w << " B=" << c.b << " S=" << c.s << " levels "
                                    << testing::PrintToString(c.levels));
    const DesignCheck check = CheckDesignRules(c.w, c.b, c.s, c.levels);
    EXPECT_EQ(check.rule, c.rule);
    EXPECT_EQ(check.level, c.level);
    EXPECT_EQ(check.count, c.count);
  }
}

// The rules refuse exactly the designs the model build refuses, when every
// factor's level is given.
TEST(DesignRulesTest, AgreeWithTheModelBuildsRefusal) {
  for (int16_t w = -1; w <= 3; ++w) {
    for (int16_t b = -1; b <= 3; ++b) {
      for (const int16_t s : {int16_t{0}, int16_t{1}, int16_t{2}, int16_t{700}, int16_t{2048}}) {
        const int factors = w + b;
        if (factors < 0) {
          EXPECT_NE(CheckDesignRules(w, b, s, {}).rule, DesignRule::kNone);
          continue;
        }
        for (const int16_t level : {int16_t{1}, int16_t{2}, int16_t{5}}) {
          std::vector<int16_t> levels(static_cast<size_t>(factors), level);
          std::vector<int16_t> model_levels(levels);
          model_levels.insert(model_levels.begin(), int16_t{0});
          const bool refused = DesignRefusal(w, b, s, model_levels.data()) != nullptr;
          EXPECT_EQ(CheckDesignRules(w, b, s, levels).rule != DesignRule::kNone, refused)
              << "W=" << w << " B=" << b << " S=" << s << " level " << level;
        }
      }
    }
  }
}

}  // namespace
