/*
 * Turns an exercise's design into English: DesignInWords gives the long sentence and
 * DesignShortName the compact title form. Both rely on factors being numbered from 1 with the
 * within-subjects ones first, so NumWithin splits the range into two runs. DesignInWords hands
 * each non-empty run to a helper that writes one group, then appends the subject, group and score
 * counts.
 */
#include "documents/design_words.h"

#include <string>

#include "model/factor_names.h"
#include "model/model_state.h"

namespace {

/// "factor A with 3 levels" or "factors A, B and C with 3, 2 and 4 levels".
std::string FactorGroup(const Exercise& ex, const char* kind, int first, int last) {
  const int count = last - first + 1;
  std::string names, levels;
  for (int k = first; k <= last; ++k) {
    // The first factor is tested before the last, so a lone factor gets no separator; three give
    // "A, B and C".
    const char* sep = k == first ? "" : (k == last ? " and " : ", ");
    names += sep + FactorName(k);
    levels += sep + std::to_string(ex.model.Levels[k]);
  }
  return std::string(kind) + (count == 1 ? " factor " : " factors ") + names + " with " + levels +
         " levels";
}

/// A group of factors with a design's names: "factors Cue (A: valid,
/// neutral, invalid) and C (3 levels)".
std::string NamedFactorGroup(const Exercise& ex, const DesignNames& names, const char* kind,
                             int first, int last) {
  std::string text = std::string(kind) + (first == last ? " factor " : " factors ");
  for (int k = first; k <= last; ++k) {
    text += k == first ? "" : (k == last ? " and " : ", ");
    // Names are decided factor by factor: one without names falls back to its letter and level
    // count inside the same group.
    if (names.Names(k)) {
      text += FactorName(names, k) + " (" + FactorName(k) + ":";
      for (int l = 1; l <= ex.model.Levels[k]; ++l)
        text += (l > 1 ? ", " : " ") + LevelLabel(names, k, l);
      text += ")";
    } else {
      text += FactorName(k) + " (" + std::to_string(ex.model.Levels[k]) + " levels)";
    }
  }
  return text;
}

}  // namespace

std::string DesignInWords(const Exercise& ex) { return DesignInWords(ex, ex.names); }

std::string DesignInWords(const Exercise& ex, const DesignNames& names) {
  // A single name anywhere switches both groups to the named form, including factors that have
  // none.
  const bool named = !names.Empty();
  const auto group = [&](const char* kind, int first, int last) {
    return named ? NamedFactorGroup(ex, names, kind, first, last)
                 : FactorGroup(ex, kind, first, last);
  };
  const int W = ex.model.NumWithin, F = ex.model.NumFactors;
  std::string text;
  if (W > 0) text += group("Within-subjects", 1, W) + "; ";
  // This phrase opens the sentence only when no within-subjects group precedes it, hence the two
  // capitalisations.
  if (F > W) text += group(W > 0 ? "between-subjects" : "Between-subjects", W + 1, F) + "; ";
  if (F == 0) text += "No factors; ";
  const int S = ex.model.SubjectsPerGroup;
  text += std::to_string(S) + (S == 1 ? " subject" : " subjects");
  if (F > W) {
    text += " in each of " + std::to_string(ex.model.NumGroups) + " groups";
  }
  text += "; " + std::to_string(ex.model.NumObs) + " scores";
  if (!names.score.empty()) text += " of " + names.score;
  if (!names.unit.empty()) text += " (" + names.unit + ")";
  return text;
}

std::string DesignShortName(const Exercise& ex) {
  const int W = ex.model.NumWithin, F = ex.model.NumFactors;
  const std::string S = "S = " + std::to_string(ex.model.SubjectsPerGroup);
  // Returning here keeps an empty pair of parentheses out of the name.
  if (F == 0) return "no factors, " + S;
  std::string name, within, between;
  for (int k = 1; k <= F; ++k) {
    name += (k > 1 ? " x " : "") + FactorName(k) + std::to_string(ex.model.Levels[k]);
    // A reference, so the append below lands in the list chosen here.
    std::string& list = k <= W ? within : between;
    list += (list.empty() ? "" : ", ") + FactorName(k);
  }
  std::string kinds;
  if (!within.empty()) kinds += within + " within";
  if (!between.empty()) kinds += (kinds.empty() ? "" : ", ") + between + " between";
  return name + " (" + kinds + "), " + S;
}
