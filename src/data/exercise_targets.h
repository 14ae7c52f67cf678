// The outcomes and scores a teacher chooses for the exercises of a class set:
// per fixed term a target for its F test (significant, not significant, an
// interval of p or of partial eta squared, or any), or a pattern drawn at
// random for each exercise; the interval every score lies in and that of the
// grand mean. As given by a design file or the command line, and overlaid
// (the command line's wins).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The level of the tests when none is given.
constexpr double kDefaultAlpha = 0.05;
/// The least p of a term that is "not significant": no borderline case.
constexpr double kNotSignificantP = 0.20;

enum class TargetKind : uint8_t {
  kAny,             ///< whatever the draw gives (as without targets)
  kSignificant,     ///< p <= alpha
  kNotSignificant,  ///< p >= kNotSignificantP
  kP,               ///< p in [lo, hi]
  kPartialEta2,     ///< partial eta squared in [lo, hi]
};

/// The target of one fixed term, named by its code ("A", "AB").
struct TermTarget {
  std::string term;
  TargetKind kind = TargetKind::kAny;
  double lo = 0.0;  ///< the interval of kP and kPartialEta2
  double hi = 1.0;
  int line = 0;  ///< its line in a design file (0: the command line)
};

/// A closed interval of values in printed units (the decimals setting
/// divides the scores).
struct ValueInterval {
  double lo = 0.0;
  double hi = 0.0;
};

/// What a design file or the command line chooses; a part not given is
/// empty. terms and random_pattern are alternatives.
struct ExerciseTargets {
  std::optional<double> alpha;
  std::optional<std::vector<TermTarget>> terms;
  bool random_pattern = false;
  std::optional<ValueInterval> range;  ///< every score
  std::optional<ValueInterval> mean;   ///< the grand mean

  /// Whether the exercises are drawn otherwise than without targets: a
  /// target other than any, a random pattern, a range or a mean.
  bool ChoosesDraw() const;
  /// alpha, or kDefaultAlpha.
  double Alpha() const { return alpha.value_or(kDefaultAlpha); }
};

/// over's parts replace those of base: alpha, range and mean each on its
/// own; the terms and the random pattern together (either replaces both).
ExerciseTargets OverlaidTargets(const ExerciseTargets& base, const ExerciseTargets& over);

/// The words of a target: "significant" or "sig", "not significant" or
/// "ns", "any". False when text is none of them.
bool TargetKindOfWord(const std::string& text, TargetKind& kind);

/// How a target reads in a message: "significant (p <= 0.05)",
/// "p in [0.001, 0.05]", ...
std::string TargetText(const TermTarget& target, double alpha);

/// Why alpha cannot be a level of the tests (it must lie above 0 and below
/// kNotSignificantP), or empty.
std::string AlphaProblem(double alpha);

/// Why an interval of p or partial eta squared cannot be a target (both
/// ends in 0..1, lo <= hi), or empty; what names the kind.
std::string UnitIntervalProblem(double lo, double hi, const std::string& what);
