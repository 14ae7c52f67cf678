// The rules a design must keep for its model to be built, in one place: the
// design and levels dialogs, `kestra make` and design files all check a
// design here and learn which rule it breaks; each front end words that rule
// in its own texts (the dialogs their screen lines, the command line and
// design files their messages).
#pragma once

#include <cstdint>
#include <span>

/// The rules, in the order they are checked: the first one broken is the
/// one told.
enum class DesignRule {
  kNone,                 ///< the model can be built
  kWithinNegative,       ///< fewer than 0 within-subjects factors
  kBetweenNegative,      ///< fewer than 0 between-subjects factors
  kNoSubject,            ///< fewer than 1 subject per group
  kTooManyTerms,         ///< more than kMaxTerms terms, 2^(W+B) + 2^W
  kTooManyAtTwoLevels,   ///< more than kMaxSize observations even at 2 levels a factor
  kTooManyLevels,        ///< more levels given than the design has factors
  kLevelBelowTwo,        ///< a factor with fewer than 2 levels
  kTooManyObservations,  ///< more than kMaxSize observations
  kOneSubjectTooMany,    ///< 1 subject per group and kMaxSize observations: the
                         ///< column after the last would not be a 16-bit number
  kModelTooLarge,        ///< whatever else the model build refuses
};

/// The rule a design breaks and what the texts about it tell.
struct DesignCheck {
  DesignRule rule = DesignRule::kNone;
  /// kLevelBelowTwo: the place of the level among those given (0 first).
  int level = -1;
  /// kTooManyAtTwoLevels and kTooManyObservations: the observations;
  /// kTooManyLevels: the number of levels given.
  int64_t count = 0;
};

/// Checks a design of W within and B between factors, S subjects per group
/// and the levels given for its first factors, within factors first (a
/// factor without a level given has 2).
DesignCheck CheckDesignRules(int16_t W, int16_t B, int16_t S, std::span<const int16_t> levels);
