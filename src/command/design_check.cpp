#include "command/design_check.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <vector>

#include "driver/option_words.h"
#include "model/model_state.h"
#include "model/term_table.h"

DesignFault CheckDesign(const DesignSpec& spec) {
  if (spec.within < 0)
    return {"the number of within-subjects factors cannot be negative", "within"};
  if (spec.between < 0) {
    return {"the number of between-subjects factors cannot be negative", "between"};
  }
  if (spec.subjects < 1) return {"there must be at least 1 subject per group", "subjects"};
  if (TermCount(spec.within, spec.between) > kMaxTerms) {
    return {
        "too many factors: the model would have more than " + std::to_string(kMaxTerms) + " terms",
        spec.within > spec.between ? "within" : "between"};
  }
  const int factors = spec.within + spec.between;
  const int64_t smallest = (int64_t{1} << factors) * spec.subjects;
  if (smallest > kMaxSize) {
    return {"too many observations: at least " + std::to_string(smallest) +
                " with 2 levels per factor; at most " + std::to_string(kMaxSize) + " fit",
            "subjects"};
  }
  if (spec.levels.size() > static_cast<size_t>(factors)) {
    return {std::to_string(spec.levels.size()) + " levels given for a design of " +
                std::to_string(factors) + (factors == 1 ? " factor" : " factors"),
            "levels"};
  }
  std::vector<int16_t> levels(static_cast<size_t>(factors) + 1, 2);
  for (size_t k = 0; k < spec.levels.size(); ++k) {
    if (spec.levels[k] < 2) {
      return {std::string("factor ") + static_cast<char>('A' + k) +
                  " must have at least 2 levels (it has " + std::to_string(spec.levels[k]) + ")",
              "levels", static_cast<int>(k)};
    }
    levels[k + 1] = spec.levels[k];
  }
  const int64_t n = ObservationCount(spec.within, spec.between, spec.subjects, levels.data());
  if (n > kMaxSize) {
    return {"too many observations (" + std::to_string(n) + "); at most " +
                std::to_string(kMaxSize) + " fit",
            "levels"};
  }
  if (DesignRefusal(spec.within, spec.between, spec.subjects, levels.data()) != nullptr) {
    if (spec.subjects == 1) {
      return {
          "with 1 subject per group at most " + std::to_string(kMaxSize - 1) + " observations fit",
          "levels"};
    }
    return {"the model of this design is too large", "levels"};
  }
  return {};
}

std::string DesignProblem(const DesignSpec& spec) { return CheckDesign(spec).text; }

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
