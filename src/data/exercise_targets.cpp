// The targets of a class set's exercises: their words, their overlay and
// their texts in messages.
#include "data/exercise_targets.h"

#include <cstdio>

namespace {

// The words of the kinds that need no numbers, every spelling.
struct KindWord {
  const char* word;
  TargetKind kind;
};
// The interval kinds are absent because a word alone cannot give their lo and hi.
constexpr KindWord kKindWords[] = {
    {"significant", TargetKind::kSignificant},
    {"sig", TargetKind::kSignificant},
    {"not significant", TargetKind::kNotSignificant},
    {"ns", TargetKind::kNotSignificant},
    {"any", TargetKind::kAny},
};

// A number as a message shows it: its shortest form.
std::string Shown(double value) {
  char text[32];
  // Six significant digits without trailing zeros: 0.20 reads "0.2".
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace

bool ExerciseTargets::ChoosesDraw() const {
  if (random_pattern || range || mean) return true;
  // A term list counts only if some target constrains its term; a list of nothing but "any" draws
  // as if no targets were given.
  if (!terms) return false;
  for (const TermTarget& target : *terms) {
    if (target.kind != TargetKind::kAny) return true;
  }
  return false;
}

ExerciseTargets OverlaidTargets(const ExerciseTargets& base, const ExerciseTargets& over) {
  ExerciseTargets result = base;
  if (over.alpha) result.alpha = over.alpha;
  // Both are copied even when one is unset: a random pattern in over must clear the terms of base,
  // and terms in over must switch off its pattern, or the result would hold both alternatives.
  if (over.terms || over.random_pattern) {
    result.terms = over.terms;
    result.random_pattern = over.random_pattern;
  }
  if (over.range) result.range = over.range;
  if (over.mean) result.mean = over.mean;
  return result;
}

bool TargetKindOfWord(const std::string& text, TargetKind& kind) {
  for (const KindWord& entry : kKindWords) {
    // The match is exact, including case and blanks; kind stays untouched when no word fits.
    if (text == entry.word) {
      kind = entry.kind;
      return true;
    }
  }
  return false;
}

std::string TargetText(const TermTarget& target, double alpha) {
  switch (target.kind) {
    case TargetKind::kAny:
      return "any";
    case TargetKind::kSignificant:
      return "significant (p <= " + Shown(alpha) + ")";
    case TargetKind::kNotSignificant:
      return "not significant (p >= " + Shown(kNotSignificantP) + ")";
    case TargetKind::kP:
      return "p in [" + Shown(target.lo) + ", " + Shown(target.hi) + "]";
    case TargetKind::kPartialEta2:
      return "partial eta squared in [" + Shown(target.lo) + ", " + Shown(target.hi) + "]";
  }
  // Reached only by a value outside the enumeration, since each kind returns above.
  return {};
}

std::string AlphaProblem(double alpha) {
  // Alpha stays strictly below kNotSignificantP so that no p meets both targets: with alpha 0.2, p
  // = 0.2 would be significant and not significant at once. The negated form also rejects NaN.
  if (!(alpha > 0.0 && alpha < kNotSignificantP)) {
    return "alpha must lie above 0 and below " + Shown(kNotSignificantP) +
           " (the least p of a term that is not significant)";
  }
  return {};
}

std::string UnitIntervalProblem(double lo, double hi, const std::string& what) {
  // Equal ends pass, so [0.05, 0.05] is accepted; NaN at either end fails a comparison and gets
  // the message.
  if (!(lo >= 0.0 && hi <= 1.0 && lo <= hi)) {
    return what + " takes [lo, hi] with 0 <= lo <= hi <= 1";
  }
  return {};
}
