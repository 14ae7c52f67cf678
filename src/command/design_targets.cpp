// The [targets] and [scores] tables of a design file: every error names the
// line and what is wrong.
#include "command/design_targets.h"

namespace {

int LineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

// A number of a table: an integer or a float.
bool NumberOf(const toml::node& node, double& value) {
  // An integer is taken too, so that a bound of 0 or 1 can be written without a decimal point.
  if (const auto* i = node.as_integer()) {
    value = static_cast<double>(i->get());
    return true;
  }
  if (const auto* f = node.as_floating_point()) {
    value = f->get();
    return true;
  }
  return false;
}

// [lo, hi] of two numbers; what names the key in the error.
bool PairOf(const toml::node& node, const std::string& what, ValueInterval& interval,
            TargetTableError& error) {
  const auto* array = node.as_array();
  // The size is tested before the elements are fetched, so both exist when NumberOf reads them. On
  // failure interval may already hold lo; the callers here pass a local one and drop it.
  if (array == nullptr || array->size() != 2 || !NumberOf(*array->get(0), interval.lo) ||
      !NumberOf(*array->get(1), interval.hi)) {
    error = {LineOf(node), what + " must be two numbers [lo, hi]"};
    return false;
  }
  // Equal bounds pass: [0.05, 0.05] is an interval of one value, while [0.2, 0.05] is refused.
  if (interval.lo > interval.hi) {
    error = {LineOf(node), what + ": its first number lies above its second"};
    return false;
  }
  return true;
}

// The target of one term: a word or { p = [lo, hi] } or
// { partial_eta2 = [lo, hi] }.
bool TermTargetOf(const std::string& term, const toml::node& node, TermTarget& target,
                  TargetTableError& error) {
  target.term = term;
  // Kept in the target so that a conflict found after the whole table is read can still point at
  // this term.
  target.line = LineOf(node);
  const std::string takes =
      " (write \"significant\", \"not significant\", \"any\", { p = [lo, hi] } or "
      "{ partial_eta2 = [lo, hi] })";
  if (const auto* word = node.as_string()) {
    if (!TargetKindOfWord(word->get(), target.kind)) {
      error = {target.line,
               "the target of " + term + ": \"" + word->get() + "\" is not a target" + takes};
      return false;
    }
    return true;
  }
  const auto* table = node.as_table();
  // Exactly one key, so a term cannot ask for p and partial_eta2 at once, and the loop below runs
  // a single time.
  if (table == nullptr || table->size() != 1) {
    error = {target.line, "the target of " + term + " must be one word or one interval" + takes};
    return false;
  }
  for (auto&& [key, value] : *table) {
    const std::string name(key.str());
    const struct {
      const char* key;
      TargetKind kind;
      const char* what;
    } kIntervals[] = {{"p", TargetKind::kP, "p"},
                      {"partial_eta2", TargetKind::kPartialEta2, "partial_eta2"}};
    // A match returns from inside, with the target filled or an error set, so the code after this
    // loop is reached only by a key that is neither p nor partial_eta2.
    for (const auto& interval : kIntervals) {
      if (name != interval.key) continue;
      ValueInterval bounds;
      const std::string what = "the target of " + term + ": " + interval.what;
      if (!PairOf(value, what, bounds, error)) return false;
      // PairOf has settled the order of the bounds; this further check is for a term's target
      // only, and the intervals of [scores] do not get it.
      if (std::string why = UnitIntervalProblem(bounds.lo, bounds.hi, what); !why.empty()) {
        error = {LineOf(value), why};
        return false;
      }
      target.kind = interval.kind;
      target.lo = bounds.lo;
      target.hi = bounds.hi;
      return true;
    }
    error = {static_cast<int>(key.source().begin.line),
             "the target of " + term + ": unknown key \"" + name + "\"" + takes};
  }
  return false;
}

}  // namespace

// Any key other than alpha and pattern is taken as the name of a term, just as written; whether
// the design has that term is not checked here.
bool ReadTargetsTable(const toml::table& table, ExerciseTargets& targets, TargetTableError& error) {
  std::vector<TermTarget> terms;
  for (auto&& [key, node] : table) {
    const std::string name(key.str());
    if (name == "alpha") {
      double alpha = 0.0;
      if (!NumberOf(node, alpha)) {
        error = {LineOf(node), "alpha must be a number, e.g. 0.05"};
        return false;
      }
      if (std::string why = AlphaProblem(alpha); !why.empty()) {
        error = {LineOf(node), why};
        return false;
      }
      targets.alpha = alpha;
    } else if (name == "pattern") {
      const auto* word = node.as_string();
      if (word == nullptr || word->get() != "random") {
        error = {LineOf(node), "pattern must be \"random\""};
        return false;
      }
      targets.random_pattern = true;
    } else {
      TermTarget target;
      if (!TermTargetOf(name, node, target, error)) return false;
      terms.push_back(std::move(target));
    }
  }
  // Tested after the loop, so that the order of the keys does not matter; the error points at the
  // first term read. alpha may stand beside the pattern.
  if (targets.random_pattern && !terms.empty()) {
    error = {terms.front().line,
             "pattern = \"random\" draws every term's target: give no target of a term with it"};
    return false;
  }
  // A table without terms leaves the list in targets as the caller passed it, rather than emptying
  // it.
  if (!terms.empty()) targets.terms = std::move(terms);
  return true;
}

// Both keys are optional, and one left out keeps its value in targets. The bounds are stored only
// after PairOf accepts them.
bool ReadScoresTable(const toml::table& table, ExerciseTargets& targets, TargetTableError& error) {
  for (auto&& [key, node] : table) {
    const std::string name(key.str());
    ValueInterval interval;
    if (name == "range" || name == "mean") {
      if (!PairOf(node, name, interval, error)) return false;
      (name == "range" ? targets.range : targets.mean) = interval;
    } else {
      error = {static_cast<int>(key.source().begin.line),
               "unknown key \"" + name + "\" in [scores] (its keys are range and mean)"};
      return false;
    }
  }
  return true;
}
