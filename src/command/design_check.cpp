/*
 * Turns the outcome of the shared design rules into the command line's wording, paired with the
 * name of the setting to blame, so that a caller can point at the right option or file line. The
 * rules themselves are decided in CheckDesignRules; this code only picks text and field. A
 * separate check goes through option words and stops at the first unknown one.
 */
#include "command/design_check.h"

#include <algorithm>
#include <sstream>

#include "driver/option_words.h"
#include "model/design_rules.h"
#include "model/factor_names.h"
#include "model/model_state.h"

DesignFault CheckDesign(const DesignSettings& settings) {
  const DesignCheck check =
      CheckDesignRules(settings.within, settings.between, settings.subjects, settings.levels);
  const int factors = settings.within + settings.between;
  // What check.count holds depends on the rule: observations for the two size rules that print it,
  // the number of levels given for kTooManyLevels.
  switch (check.rule) {
    case DesignRule::kNone:
      return {};
    case DesignRule::kWithinNegative:
      return {"the number of within-subjects factors cannot be negative", "within"};
    case DesignRule::kBetweenNegative:
      return {"the number of between-subjects factors cannot be negative", "between"};
    case DesignRule::kNoSubject:
      return {"there must be at least 1 subject per group", "subjects"};
    // The larger factor count is blamed; on a tie, such as 5 and 5, it is between.
    case DesignRule::kTooManyTerms:
      return {"too many factors: the model would have more than " + std::to_string(kMaxTerms) +
                  " terms",
              settings.within > settings.between ? "within" : "between"};
    case DesignRule::kTooManyAtTwoLevels:
      return {"too many observations: at least " + std::to_string(check.count) +
                  " with 2 levels per factor; at most " + std::to_string(kMaxSize) + " fit",
              "subjects"};
    case DesignRule::kTooManyLevels:
      return {std::to_string(check.count) + " levels given for a design of " +
                  std::to_string(factors) + (factors == 1 ? " factor" : " factors"),
              "levels"};
    // check.level is an index from 0, while FactorLetter is passed the factor's number from 1:
    // index 1 is reported with the letter of factor 2.
    case DesignRule::kLevelBelowTwo: {
      const int16_t level = settings.levels[static_cast<size_t>(check.level)];
      return {std::string("factor ") + FactorLetter(check.level + 1) +
                  " must have at least 2 levels (it has " + std::to_string(level) + ")",
              "levels", check.level};
    }
    case DesignRule::kTooManyObservations:
      return {"too many observations (" + std::to_string(check.count) + "); at most " +
                  std::to_string(kMaxSize) + " fit",
              "levels"};
    case DesignRule::kOneSubjectTooMany:
      return {
          "with 1 subject per group at most " + std::to_string(kMaxSize - 1) + " observations fit",
          "levels"};
    case DesignRule::kModelTooLarge:
      return {"the model of this design is too large", "levels"};
  }
  return {};
}

std::string DesignProblem(const DesignSettings& settings) { return CheckDesign(settings).text; }

std::string OptionWordsProblem(const std::string& text) {
  std::string spaced = text;
  // Commas become blanks in a copy, so doubled or trailing separators yield no empty word, and a
  // blank text passes.
  std::replace(spaced.begin(), spaced.end(), ',', ' ');
  std::istringstream words(spaced);
  std::string word;
  while (words >> word) {
    if (!IsOptionWord(word)) {
      return "\"" + word + "\" is not an option word (" + OptionWordList() + ")";
    }
  }
  return {};
}
