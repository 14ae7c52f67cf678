// The draw of an exercise that meets chosen targets.
//
// The effect coding makes the terms orthogonal: the sum of squares of a term
// depends on its own parameter values only, and the F of a fixed term t is
// (SS_t / df_t) / (SS_e / df_e) with e its error term, a subject term. So a
// draw fixes the shape of every term and then its size:
//
//   1. shapes: every parameter value but the grand mean gets a shape z in
//      -1000..1000 (one generator step each, column order); every target
//      gets an aim inside its interval (one step each), and the draw a
//      share of the range its scores may fill (one step).
//   2. sizes: at a noise scale s every subject term takes the values
//      round(z s / 16000). A fixed term with a target takes round(z k / 16000)
//      with k the integer found by bisection (at most 20 steps) where its p
//      (or partial eta squared) crosses its aim, against the SS of its error
//      term at s; of k and k - 1 the one inside the target's interval and
//      nearest the aim. A term with target any takes k = 2 s, the ratio of
//      the fixed to the subject values of a draw without targets.
//   3. range: the scores without the grand mean scale with s (every k is
//      proportional to s), so one pilot (values up to 100) gives the largest s
//      whose scores fit the range with a grand mean inside the mean's
//      interval; the draw takes that times its share (0.75 to 0.95), but
//      never less than the finest noise that still varies, and, if
//      rounding makes the scores miss, shrinks s by a fifth (at most 8
//      times). The grand mean is then drawn uniformly among the integers
//      that keep every score in the range and the mean in its interval.
//      Without a range, the subject values of a draw without targets
//      (-10..10), their scale doubled up to three times when its values are too coarse
//      for a target, and the grand mean as without targets (51..100) unless
//      a mean is given.
//   4. check: the data set is computed from the integer values and every
//      target is checked on its F and p (and the range on every score);
//      a draw that misses is drawn again, at most kMostTargetDraws times.
//
// Every value is an integer, so the scores decompose exactly into integer
// effects; the search is integer arithmetic and comparisons of p from the
// same function as the key's, and every step draws from the exercise's own
// random stream, so the same seeds give the same exercise.
#include "data/target_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <utility>

#include "data/compute_data.h"
#include "data/f_tests.h"
#include "model/term_effects.h"
#include "units/random.h"
#include "units/ustatfun.h"

namespace {

constexpr int32_t kShapeUnit = 1000;  // shapes lie in -kShapeUnit..kShapeUnit
// Scales count sixteenths of a value, so that a narrow range can take noise
// finer than -1, 0, 1 in every value (mostly 0, a few +-1).
constexpr int32_t kScaleUnit = 16;
constexpr int32_t kMostScale = 32767 * kScaleUnit;  // a value stays 16 bits
constexpr int32_t kPilotNoise = 100 * kScaleUnit;   // the noise scale of the range's pilot
constexpr int32_t kTodayNoise = 10 * kScaleUnit;    // subject values of a draw without targets
constexpr int32_t kAnyRatio = 2;                    // fixed values of target any: 2 s
constexpr int kMostShrinks = 8;                     // range misses before the draw is given up
constexpr int kMostDoublings = 3;                   // coarse noise doublings without a range
constexpr double kLeastFill = 0.75;                 // the share of the range a draw may fill
constexpr double kMostFill = 0.95;

// Why a draw missed, per term (term 0: the scores' range).
enum class Miss : uint8_t { kNoNoise, kTarget, kRange, kFit };

std::vector<int32_t> EffectsOf(const ModelState& model, int t) { return TermEffects(model, t); }
double SumOfSquares(const ModelState& model, int t) {
  return TermSumOfSquares(model, t, EffectsOf(model, t));
}

// round(z k / (1000 x 16)), halves away from zero; |z| <= 1000 and
// k <= kMostScale keep it within 16 bits.
int16_t Scaled(int32_t z, int32_t k) {
  const int64_t product = int64_t{z} * k;
  constexpr int64_t kDivisor = int64_t{kShapeUnit} * kScaleUnit;
  const int64_t size = (std::llabs(product) + kDivisor / 2) / kDivisor;
  return static_cast<int16_t>(product < 0 ? -size : size);
}

bool IsPGoal(const TermGoal& goal) { return goal.kind != TargetKind::kPartialEta2; }

// The value a goal is an interval of: p, or partial eta squared.
double GoalValue(const TermGoal& goal, double ss, int df, double ss_e, int df_e) {
  if (!IsPGoal(goal)) return ss / (ss + ss_e);
  const double f = (ss / df) / (ss_e / df_e);
  return FUpperTail(f, df, df_e);
}

// Grows with the term's size: minus p, or partial eta squared.
double Strength(const TermGoal& goal, double value) { return IsPGoal(goal) ? -value : value; }

bool Inside(const TermGoal& goal, double value) { return value >= goal.lo && value <= goal.hi; }

// The aim of a goal for draw u in [0, 1): an interval from 0 (significant)
// between hi / 100 and 0.9 hi, most often low (hi times the square of a
// uniform share), so that clear and narrow outcomes both occur; any other
// interval uniformly in its inner 80%. Plain arithmetic, rounded alike on
// every machine.
double Aim(const TermGoal& goal, double u) {
  if (IsPGoal(goal) && goal.lo <= 0.0) {
    const double share = 0.1 + 0.85 * u;
    return goal.hi * share * share;
  }
  return goal.lo + (goal.hi - goal.lo) * (0.1 + 0.8 * u);
}

struct Shapes {
  std::vector<int32_t> z;   // per column 1..N (1, the grand mean, unused)
  std::vector<double> aim;  // per fixed term
  double fill = kMostFill;
};

void SetTerm(ModelState& model, const Shapes& shapes, int t, int32_t k) {
  const int32_t start = model.TermStart[t];
  for (int32_t j = start; j < start + model.TermDf[t]; ++j) {
    model.Estimates[j] = Scaled(shapes.z[static_cast<size_t>(j)], k);
  }
}

// A miss of one size attempt: the term and why.
struct Missed {
  int term = 0;
  Miss why = Miss::kTarget;
};

// Sets term t to the integer scale whose value lies in its goal nearest its
// aim, against an error term of ss_e; false when neither neighbour of the
// crossing lies inside (the values are too coarse).
bool PlaceTerm(ModelState& model, const Shapes& shapes, int t, const TermGoal& goal, double ss_e,
               int df_e) {
  const int df = model.TermDf[t];
  const double aim = shapes.aim[static_cast<size_t>(t)];
  const auto value_at = [&](int32_t k) {
    SetTerm(model, shapes, t, k);
    return GoalValue(goal, SumOfSquares(model, t), df, ss_e, df_e);
  };
  const double wanted = Strength(goal, aim);
  int32_t lo = 0, hi = kMostScale;
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (Strength(goal, value_at(mid)) >= wanted) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  int32_t best = -1;
  double best_distance = std::numeric_limits<double>::infinity();
  for (int32_t k : {lo, lo - 1}) {
    if (k < 0) continue;
    const double value = value_at(k);
    if (Inside(goal, value) && std::fabs(value - aim) < best_distance) {
      best = k;
      best_distance = std::fabs(value - aim);
    }
  }
  if (best < 0) return false;
  SetTerm(model, shapes, t, best);
  return true;
}

// Every term but the grand mean at noise scale s.
std::optional<Missed> SizeTerms(ModelState& model, const Shapes& shapes,
                                const std::vector<TermGoal>& terms, int32_t s) {
  const int fixed = model.NumFixedTerms;
  std::vector<double> ss(static_cast<size_t>(model.NumTerms) + 1, 0.0);
  for (int e = fixed + 1; e <= model.NumTerms; ++e) {
    SetTerm(model, shapes, e, s);
    ss[static_cast<size_t>(e)] = SumOfSquares(model, e);
  }
  for (int t = 2; t <= fixed; ++t) {
    const TermGoal& goal = terms[static_cast<size_t>(t)];
    if (goal.kind == TargetKind::kAny) {
      SetTerm(model, shapes, t, std::min(kMostScale, kAnyRatio * s));
      continue;
    }
    const int e = ErrorTerm(model, t);
    const double ss_e = ss[static_cast<size_t>(e)];
    if (!(ss_e > 0.0)) return Missed{t, Miss::kNoNoise};
    if (!PlaceTerm(model, shapes, t, goal, ss_e, model.TermDf[e])) return Missed{t, Miss::kTarget};
  }
  return std::nullopt;
}

// The least and largest score without the grand mean; false when they do
// not fit 16 bits.
bool ComponentSpan(ModelState& model, int32_t& least, int32_t& most) {
  model.Estimates[1] = 0;
  if (!DecomposeScores(model, false)) return false;
  least = INT16_MAX;
  most = INT16_MIN;
  for (int32_t obs = 1; obs <= model.NumObs; ++obs) {
    least = std::min<int32_t>(least, model.Scores[obs]);
    most = std::max<int32_t>(most, model.Scores[obs]);
  }
  return true;
}

// The grand means that keep every score in the range and the mean in its
// interval.
std::pair<int32_t, int32_t> MeanInterval(const ExerciseGoals& goals, int32_t least, int32_t most) {
  int32_t lo = std::max<int32_t>(INT16_MIN, goals.lo - least);
  int32_t hi = std::min<int32_t>(INT16_MAX, goals.hi - most);
  if (goals.mean_lo) lo = std::max(lo, *goals.mean_lo);
  if (goals.mean_hi) hi = std::min(hi, *goals.mean_hi);
  return {lo, hi};
}

// The largest factor c by which the pilot's span [least, most] may grow and
// still fit the range with a grand mean in its interval.
double RoomFactor(const ExerciseGoals& goals, int32_t least, int32_t most) {
  const double mean_lo = goals.mean_lo.value_or(goals.lo);
  const double mean_hi = goals.mean_hi.value_or(goals.hi);
  double c = std::numeric_limits<double>::infinity();
  if (most > least) c = std::min(c, (static_cast<double>(goals.hi) - goals.lo) / (most - least));
  if (least < 0) c = std::min(c, (mean_hi - goals.lo) / -static_cast<double>(least));
  if (most > 0) c = std::min(c, (goals.hi - mean_lo) / static_cast<double>(most));
  return c;
}

// The least noise scale at which every error term of a term with a target
// has a value other than 0 (its largest shape rounds to +-1); 1 when none
// needs one.
int32_t NoiseFloor(const ModelState& model, const Shapes& shapes,
                   const std::vector<TermGoal>& terms) {
  constexpr int64_t kHalf = int64_t{kShapeUnit} * kScaleUnit / 2;
  int32_t floor = 1;
  for (int t = 2; t <= model.NumFixedTerms; ++t) {
    if (terms[static_cast<size_t>(t)].kind == TargetKind::kAny) continue;
    const int e = ErrorTerm(model, t);
    int64_t largest = 0;
    for (int32_t j = model.TermStart[e]; j < model.TermStart[e] + model.TermDf[e]; ++j) {
      largest = std::max<int64_t>(largest, std::llabs(shapes.z[static_cast<size_t>(j)]));
    }
    if (largest > 0) floor = std::max(floor, static_cast<int32_t>((kHalf + largest - 1) / largest));
  }
  return floor;
}

// One draw's sizes and grand mean: empty when the data set was computed
// from them, else the miss.
std::optional<Missed> SizeDraw(ModelState& model, RandomState& random, const ExerciseGoals& goals,
                               const Shapes& shapes, const std::vector<TermGoal>& terms) {
  int32_t s = kTodayNoise;
  int32_t least = 0, most = 0;
  if (goals.has_range) {
    int32_t pilot = kPilotNoise;
    if (auto missed = SizeTerms(model, shapes, terms, pilot)) return missed;
    while (!ComponentSpan(model, least, most)) {
      if ((pilot /= 4) < 1) return Missed{0, Miss::kFit};
      if (auto missed = SizeTerms(model, shapes, terms, pilot)) return missed;
    }
    const double room = RoomFactor(goals, least, most) * shapes.fill * pilot;
    // A narrow range takes the finest noise that still varies, not none.
    const int32_t floor = NoiseFloor(model, shapes, terms);
    s = std::max(floor,
                 static_cast<int32_t>(std::min<double>(kMostScale / kAnyRatio, std::floor(room))));
    for (int shrink = 0;; ++shrink) {
      if (s < floor || shrink > kMostShrinks) return Missed{0, Miss::kRange};
      if (auto missed = SizeTerms(model, shapes, terms, s)) return missed;
      if (ComponentSpan(model, least, most)) {
        const auto [lo, hi] = MeanInterval(goals, least, most);
        if (lo <= hi) break;
      }
      s = s * 4 / 5;
    }
  } else {
    for (int doubling = 0;; ++doubling) {
      const auto missed = SizeTerms(model, shapes, terms, s);
      if (!missed) break;
      if (doubling == kMostDoublings) return missed;
      s *= 2;
    }
    if (!ComponentSpan(model, least, most)) return Missed{0, Miss::kFit};
  }
  const auto [lo, hi] = MeanInterval(goals, least, most);
  if (lo > hi) return Missed{0, Miss::kRange};
  int32_t mean = 0;
  if (goals.has_range || goals.mean_lo) {
    const double span = static_cast<double>(hi) - lo + 1.0;
    mean = lo + std::min(hi - lo, static_cast<int32_t>(std::floor(RandomReal(random, 0.0, span))));
  } else {
    mean = RandomInt(random, 50) + 50;  // as a draw without targets
    if (mean < lo || mean > hi) return Missed{0, Miss::kFit};
  }
  model.Estimates[1] = static_cast<int16_t>(mean);
  if (!DecomposeScores(model, false)) return Missed{0, Miss::kFit};
  return std::nullopt;
}

// The goal's p or partial eta squared in the computed data set; empty when
// the term has no F (its error term has no df or no variation).
std::optional<double> DataValue(const ModelState& model, int t, const TermGoal& goal) {
  const int e = ErrorTerm(model, t);
  const double ss_e = model.TermSS[e];
  const int df_e = model.TermDf[e];
  if (df_e <= 0 || !(ss_e > 0.0)) return std::nullopt;
  return GoalValue(goal, model.TermSS[t], model.TermDf[t], ss_e, df_e);
}

std::string Shown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

TermTarget AsTarget(const TermGoal& goal) {
  TermTarget target;
  target.kind = goal.kind;
  target.lo = goal.lo;
  target.hi = goal.hi;
  return target;
}

}  // namespace

std::string ResolveTargets(const ModelState& model, const ExerciseTargets& targets,
                           int16_t decimals, ExerciseGoals& goals) {
  goals = ExerciseGoals{};
  goals.alpha = targets.Alpha();
  goals.random_pattern = targets.random_pattern;
  const int fixed = model.NumFixedTerms;
  goals.terms.assign(static_cast<size_t>(fixed) + 1, TermGoal{});
  std::string names;
  for (int t = 2; t <= fixed; ++t) {
    names += (t > 2 ? ", " : "") + model.TermName[static_cast<size_t>(t)];
  }
  std::vector<bool> given(static_cast<size_t>(fixed) + 1, false);
  for (const TermTarget& target : targets.terms.value_or(std::vector<TermTarget>{})) {
    int found = 0;
    for (int t = 2; t <= fixed; ++t) {
      if (model.TermName[static_cast<size_t>(t)] == target.term) found = t;
    }
    if (target.term == model.TermName[1]) {
      return "the grand mean " + target.term +
             " takes no target (its interval is the mean of [scores])";
    }
    if (found == 0) {
      return "the design has no effect \"" + target.term + "\" (its effects: " + names + ")";
    }
    if (given[static_cast<size_t>(found)]) return "the term " + target.term + " has two targets";
    given[static_cast<size_t>(found)] = true;
    TermGoal& goal = goals.terms[static_cast<size_t>(found)];
    goal.kind = target.kind;
    switch (target.kind) {
      case TargetKind::kAny:
        break;
      case TargetKind::kSignificant:
        goal.lo = 0.0;
        goal.hi = goals.alpha;
        break;
      case TargetKind::kNotSignificant:
        goal.lo = kNotSignificantP;
        goal.hi = 1.0;
        break;
      case TargetKind::kP:
      case TargetKind::kPartialEta2:
        goal.lo = target.lo;
        goal.hi = target.hi;
        break;
    }
  }
  // Every term with a target (with a random pattern, every effect) needs an
  // F: an error term with df.
  for (int t = 2; t <= fixed; ++t) {
    const TermGoal& goal = goals.terms[static_cast<size_t>(t)];
    if (goal.kind == TargetKind::kAny && !goals.random_pattern) continue;
    const int e = ErrorTerm(model, t);
    if (model.TermDf[e] <= 0) {
      return "the term " + model.TermName[static_cast<size_t>(t)] +
             " cannot meet a target: its error term " + model.TermName[static_cast<size_t>(e)] +
             " has 0 degrees of freedom (it needs more subjects per group)";
    }
  }

  // The bounds in integer units: the printed value times 10^decimals.
  const long double unit = std::pow(10.0L, decimals);
  const auto raw = [&](double value, bool up, int32_t& out, const char* what) -> std::string {
    const long double x = static_cast<long double>(value) * unit;
    const long double slack = 1e-9L * std::max(1.0L, std::fabs(x));
    const long double r = up ? std::ceil(x - slack) : std::floor(x + slack);
    if (!(r >= INT16_MIN && r <= INT16_MAX)) {
      return std::string(what) + " " + Shown(value) + " lies outside the scores' 16-bit range (" +
             Shown(static_cast<double>(INT16_MIN / unit)) + " to " +
             Shown(static_cast<double>(INT16_MAX / unit)) + " at " + std::to_string(decimals) +
             " decimals)";
    }
    out = static_cast<int32_t>(r);
    return {};
  };
  if (targets.range) {
    const ValueInterval& range = *targets.range;
    if (!(range.lo < range.hi)) return "the range's minimum must lie below its maximum";
    goals.has_range = true;
    if (std::string why = raw(range.lo, true, goals.lo, "the range's minimum"); !why.empty())
      return why;
    if (std::string why = raw(range.hi, false, goals.hi, "the range's maximum"); !why.empty())
      return why;
    if (goals.hi - goals.lo < 2) {
      return "the range " + Shown(range.lo) + " to " + Shown(range.hi) +
             " holds fewer than three scores at " + std::to_string(decimals) + " decimals";
    }
    goals.range_text = Shown(range.lo) + " to " + Shown(range.hi);
  }
  if (targets.mean) {
    const ValueInterval& mean = *targets.mean;
    if (!(mean.lo <= mean.hi)) return "the mean's interval must not end below its start";
    int32_t lo = 0, hi = 0;
    if (std::string why = raw(mean.lo, true, lo, "the mean's lower end"); !why.empty()) return why;
    if (std::string why = raw(mean.hi, false, hi, "the mean's upper end"); !why.empty()) return why;
    if (lo > hi) {
      return "the mean's interval " + Shown(mean.lo) + " to " + Shown(mean.hi) +
             " holds no score at " + std::to_string(decimals) + " decimals";
    }
    if (goals.has_range && (lo <= goals.lo || hi >= goals.hi)) {
      return "the mean's interval " + Shown(mean.lo) + " to " + Shown(mean.hi) +
             " must lie inside the range " + goals.range_text;
    }
    goals.mean_lo = lo;
    goals.mean_hi = hi;
  }
  return {};
}

TargetDrawResult DrawToTargets(ModelState& model, RandomState& random, const ExerciseGoals& goals) {
  TargetDrawResult result;
  result.terms = goals.terms;
  const int fixed = model.NumFixedTerms;
  if (goals.random_pattern) {
    for (int t = 2; t <= fixed; ++t) {
      TermGoal& goal = result.terms[static_cast<size_t>(t)];
      const bool significant = RandomInt(random, 2) == 2;
      goal.kind = significant ? TargetKind::kSignificant : TargetKind::kNotSignificant;
      goal.lo = significant ? 0.0 : kNotSignificantP;
      goal.hi = significant ? goals.alpha : 1.0;
    }
  }
  model.DataReady = false;  // the values change from here on
  MarkDataChanged(model);
  std::map<std::pair<int, Miss>, int> misses;
  Shapes shapes;
  shapes.z.assign(static_cast<size_t>(model.NumObs) + 1, 0);
  shapes.aim.assign(static_cast<size_t>(fixed) + 1, 0.0);
  for (result.draws = 1; result.draws <= kMostTargetDraws; ++result.draws) {
    for (int32_t j = 2; j <= model.NumObs; ++j) {
      shapes.z[static_cast<size_t>(j)] = RandomInt(random, 2 * kShapeUnit + 1) - (kShapeUnit + 1);
    }
    for (int t = 2; t <= fixed; ++t) {
      const TermGoal& goal = result.terms[static_cast<size_t>(t)];
      if (goal.kind != TargetKind::kAny) {
        shapes.aim[static_cast<size_t>(t)] = Aim(goal, RandomReal(random, 0.0, 1.0));
      }
    }
    shapes.fill = RandomReal(random, kLeastFill, kMostFill);
    std::optional<Missed> missed = SizeDraw(model, random, goals, shapes, result.terms);
    if (!missed && !MissedGoal(model, goals, result.terms).empty()) missed = Missed{0, Miss::kFit};
    if (!missed) {
      result.met = true;
      return result;
    }
    ++misses[{missed->term, missed->why}];
  }
  result.draws = kMostTargetDraws;
  // The miss that came most often names the term and why.
  const auto worst =
      std::max_element(misses.begin(), misses.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  const auto [term, why] = worst->first;
  const std::string name = model.TermName[static_cast<size_t>(term)];
  const std::string in_range =
      goals.has_range ? " in the range " + goals.range_text : std::string(" in 16 bits");
  std::string text = "no draw of " + std::to_string(kMostTargetDraws) + " met the targets: ";
  switch (why) {
    case Miss::kNoNoise:
      text += "the error term " + model.TermName[static_cast<size_t>(ErrorTerm(model, term))] +
              " of " + name + " keeps no variation" + in_range + " beside the effects asked for";
      break;
    case Miss::kTarget:
      text += name + " could not be drawn to its target, " +
              TargetText(AsTarget(result.terms[static_cast<size_t>(term)]), goals.alpha) +
              ", with whole-number scores" + in_range + " (the values are too coarse for it)";
      break;
    case Miss::kRange: {
      // The targets' effects and an error to test them against need the
      // room: they are named.
      std::string wanted;
      for (int t = 2; t <= fixed; ++t) {
        const TermGoal& goal = result.terms[static_cast<size_t>(t)];
        if (goal.kind == TargetKind::kAny) continue;
        wanted += std::string(wanted.empty() ? " with " : ", ") +
                  model.TermName[static_cast<size_t>(t)] + " " +
                  TargetText(AsTarget(goal), goals.alpha);
      }
      text += "the scores do not fit" + in_range +
              (goals.mean_lo ? std::string(" and the mean's interval") : std::string()) + wanted;
      break;
    }
    case Miss::kFit:
      text += "the scores do not fit" + in_range;
      break;
  }
  result.error = text;
  return result;
}

std::string MissedGoal(const ModelState& model, const ExerciseGoals& goals,
                       const std::vector<TermGoal>& terms) {
  for (int t = 2; t <= model.NumFixedTerms; ++t) {
    const TermGoal& goal = terms[static_cast<size_t>(t)];
    if (goal.kind == TargetKind::kAny) continue;
    const std::string name = model.TermName[static_cast<size_t>(t)];
    const std::optional<double> value = DataValue(model, t, goal);
    if (!value) return name + ": no F (its error term does not vary)";
    if (!Inside(goal, *value)) {
      return name + ": " + (IsPGoal(goal) ? "p" : "partial eta squared") + " = " + Shown(*value) +
             ", " + TargetText(AsTarget(goal), goals.alpha) + " wanted";
    }
  }
  for (int32_t obs = 1; obs <= model.NumObs; ++obs) {
    const int32_t score = model.Scores[obs];
    if (score < goals.lo || score > goals.hi) {
      return "observation " + std::to_string(obs) + ": the score " + std::to_string(score) +
             " lies outside the range";
    }
  }
  if (goals.mean_lo && (model.Estimates[1] < *goals.mean_lo || model.Estimates[1] > *goals.mean_hi))
    return "the grand mean lies outside its interval";
  return {};
}

std::string SignificantTerms(const ModelState& model, double alpha) {
  std::string list;
  const TermGoal p_goal{TargetKind::kSignificant, 0.0, alpha};
  for (int t = 2; t <= model.NumFixedTerms; ++t) {
    const std::optional<double> p = DataValue(model, t, p_goal);
    if (!p || *p > alpha) continue;
    if (!list.empty()) list += ' ';
    list += model.TermName[static_cast<size_t>(t)];
  }
  return list;
}
