#include "command/design_check.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <vector>

#include "driver/option_words.h"
#include "model/factor_names.h"
#include "model/model_state.h"
#include "model/term_table.h"

DesignFault CheckDesign(const DesignSettings& settings) {
  if (settings.within < 0)
    return {"the number of within-subjects factors cannot be negative", "within"};
  if (settings.between < 0) {
    return {"the number of between-subjects factors cannot be negative", "between"};
  }
  if (settings.subjects < 1) return {"there must be at least 1 subject per group", "subjects"};
  if (TermCount(settings.within, settings.between) > kMaxTerms) {
    return {
        "too many factors: the model would have more than " + std::to_string(kMaxTerms) + " terms",
        settings.within > settings.between ? "within" : "between"};
  }
  const int factors = settings.within + settings.between;
  const int64_t smallest = (int64_t{1} << factors) * settings.subjects;
  if (smallest > kMaxSize) {
    return {"too many observations: at least " + std::to_string(smallest) +
                " with 2 levels per factor; at most " + std::to_string(kMaxSize) + " fit",
            "subjects"};
  }
  if (settings.levels.size() > static_cast<size_t>(factors)) {
    return {std::to_string(settings.levels.size()) + " levels given for a design of " +
                std::to_string(factors) + (factors == 1 ? " factor" : " factors"),
            "levels"};
  }
  std::vector<int16_t> levels(static_cast<size_t>(factors) + 1, 2);
  for (size_t k = 0; k < settings.levels.size(); ++k) {
    if (settings.levels[k] < 2) {
      return {std::string("factor ") + FactorLetter(static_cast<int>(k) + 1) +
                  " must have at least 2 levels (it has " + std::to_string(settings.levels[k]) +
                  ")",
              "levels", static_cast<int>(k)};
    }
    levels[k + 1] = settings.levels[k];
  }
  const int64_t n =
      ObservationCount(settings.within, settings.between, settings.subjects, levels.data());
  if (n > kMaxSize) {
    return {"too many observations (" + std::to_string(n) + "); at most " +
                std::to_string(kMaxSize) + " fit",
            "levels"};
  }
  if (DesignRefusal(settings.within, settings.between, settings.subjects, levels.data()) !=
      nullptr) {
    if (settings.subjects == 1) {
      return {
          "with 1 subject per group at most " + std::to_string(kMaxSize - 1) + " observations fit",
          "levels"};
    }
    return {"the model of this design is too large", "levels"};
  }
  return {};
}

std::string DesignProblem(const DesignSettings& settings) { return CheckDesign(settings).text; }

std::string OptionWordsProblem(const std::string& text) {
  std::string spaced = text;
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
