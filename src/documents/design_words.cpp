#include "documents/design_words.h"

#include <string>

#include "model/factor_names.h"
#include "model/model_state.h"

namespace {

/// "factor A with 3 levels" or "factors A, B and C with 3, 2 and 4 levels".
std::string FactorGroup(const char* kind, int first, int last) {
  const int count = last - first + 1;
  std::string names, levels;
  for (int k = first; k <= last; ++k) {
    const char* sep = k == first ? "" : (k == last ? " and " : ", ");
    names += sep + FactorName(k);
    levels += sep + std::to_string(Model.Levels[k]);
  }
  return std::string(kind) + (count == 1 ? " factor " : " factors ") + names + " with " + levels +
         " levels";
}

/// A group of factors with a design's names: "factors Cue (A: valid,
/// neutral, invalid) and C (3 levels)".
std::string NamedFactorGroup(const DesignNames& names, const char* kind, int first, int last) {
  std::string text = std::string(kind) + (first == last ? " factor " : " factors ");
  for (int k = first; k <= last; ++k) {
    text += k == first ? "" : (k == last ? " and " : ", ");
    if (names.Names(k)) {
      text += FactorName(names, k) + " (" + FactorName(k) + ":";
      for (int l = 1; l <= Model.Levels[k]; ++l)
        text += (l > 1 ? ", " : " ") + LevelLabel(names, k, l);
      text += ")";
    } else {
      text += FactorName(k) + " (" + std::to_string(Model.Levels[k]) + " levels)";
    }
  }
  return text;
}

}  // namespace

std::string DesignInWords(const DesignNames& names) {
  if (names.Empty()) return DesignInWords();
  const int W = Model.NumWithin, F = Model.NumFactors;
  std::string text;
  if (W > 0) text += NamedFactorGroup(names, "Within-subjects", 1, W) + "; ";
  if (F > W) {
    text +=
        NamedFactorGroup(names, W > 0 ? "between-subjects" : "Between-subjects", W + 1, F) + "; ";
  }
  if (F == 0) text += "No factors; ";
  const int S = Model.SubjectsPerGroup;
  text += std::to_string(S) + (S == 1 ? " subject" : " subjects");
  if (F > W) text += " in each of " + std::to_string(Model.NumGroups) + " groups";
  text += "; " + std::to_string(Model.NumObs) + " scores";
  if (!names.score.empty()) text += " of " + names.score;
  if (!names.unit.empty()) text += " (" + names.unit + ")";
  return text;
}

std::string DesignInWords() {
  const int W = Model.NumWithin, F = Model.NumFactors;
  std::string text;
  if (W > 0) text += FactorGroup("Within-subjects", 1, W) + "; ";
  if (F > W) text += FactorGroup(W > 0 ? "between-subjects" : "Between-subjects", W + 1, F) + "; ";
  if (F == 0) text += "No factors; ";
  const int S = Model.SubjectsPerGroup;
  text += std::to_string(S) + (S == 1 ? " subject" : " subjects");
  if (F > W) {
    text += " in each of " + std::to_string(Model.NumGroups) + " groups";
  }
  text += "; " + std::to_string(Model.NumObs) + " scores";
  return text;
}

std::string DesignShortName() {
  const int W = Model.NumWithin, F = Model.NumFactors;
  const std::string S = "S = " + std::to_string(Model.SubjectsPerGroup);
  if (F == 0) return "no factors, " + S;
  std::string name, within, between;
  for (int k = 1; k <= F; ++k) {
    name += (k > 1 ? " x " : "") + FactorName(k) + std::to_string(Model.Levels[k]);
    std::string& list = k <= W ? within : between;
    list += (list.empty() ? "" : ", ") + FactorName(k);
  }
  std::string kinds;
  if (!within.empty()) kinds += within + " within";
  if (!between.empty()) kinds += (kinds.empty() ? "" : ", ") + between + " between";
  return name + " (" + kinds + "), " + S;
}
