// The model state of an exercise: the design, the sizes of its saturated linear
// model, the term table (parallel arrays indexed by term 0..NumTerms, entry 0
// describing the score Y), the parameter values, the decomposition matrix (in
// factored form) and the data decomposition. Part of an exercise
// (reports/exercise.h); a value starts with the design counts 0, 0, 3 and no
// model, and every model build rebuilds it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "units/umalloc.h"

/// Most terms a model may have (entry 0 of the name tables is the score).
constexpr int kMaxTerms = 2200;
/// Longest stored term name or subscript.
constexpr size_t kMaxNameLength = 10;
/// Largest value of any 16-bit size (NumObs, NumTerms, df, columns).
constexpr int32_t kMaxSize = 32767;

/// Most factors a model may have (2^12 fixed terms pass the term table).
constexpr int kMaxFactors = 11;

/// One axis of a term's block of parameters. A term's parameters are the
/// entries of a block with one axis per factor of the term (first factor
/// slowest) and, for a subject term, a group axis and a subject axis
/// (fastest); its effect table has the same axes with every level.
struct CodeAxis {
  /// What the axis runs over: factor 1..F, or kSubjectAxis, or kGroupAxis.
  int16_t factor = 0;
  int32_t params = 0;        ///< parameter indices: L - 1, S - 1 or NumGroups
  int32_t levels = 0;        ///< effect-table indices: L, S or NumGroups
  bool coded = true;         ///< the last level carries minus the sum of the others
  int32_t table_stride = 0;  ///< distance of neighbours in the effect table
};
constexpr int16_t kSubjectAxis = 0;
constexpr int16_t kGroupAxis = -1;

/// The effect codes of one term in factored form (see decomp_matrix.cpp).
struct TermCoding {
  std::vector<CodeAxis> axes;  ///< slowest first
  int32_t table_size = 1;      ///< entries of the effect table
  /// Effect-table stride of each observation digit 0..F (digit p < W: the
  /// within factor p + 1; p = W: the subject; p > W: the between factor p).
  std::array<int32_t, kMaxFactors + 1> digit_stride{};
};

struct ModelState {
  // Design, set by the design and levels dialogs; kept across restarts.
  int16_t NumWithin = 0;         ///< W
  int16_t NumBetween = 0;        ///< B
  int16_t NumFactors = 0;        ///< F = W + B
  int16_t SubjectsPerGroup = 3;  ///< S
  IntArPtr Levels;               ///< levels of factor 1..F (within factors first)

  // Sizes, set by the model build.
  int16_t NumFixedTerms = 0;    ///< 2^F
  int16_t NumSubjectTerms = 0;  ///< 2^W
  int16_t NumTerms = 0;         ///< T
  int16_t WithinCells = 0;
  int16_t NumGroups = 0;
  int16_t NumCells = 0;
  int16_t NumObs = 0;  ///< N

  // Term table, indexed 0..NumTerms.
  std::array<std::string, kMaxTerms + 1> TermName;
  std::array<std::string, kMaxTerms + 1> TermSubscript;
  IntArPtr TermDf;
  IntArPtr TermStart;
  IntArPtr TermWidth;
  RealArPtr TermSS;

  IntArPtr Estimates;  ///< parameter values 1..N; 1 is the grand mean
  /// The decomposition matrix in factored form, one entry per term 1..T
  /// (entry 0 unused); no N x N array is held.
  std::vector<TermCoding> TermCodes;

  /// The data set of the last data computation: the scores (index obs 1..N)
  /// and, per term 1..T, the effect table its components are read from
  /// (data/data_set.h); entry 0 unused, an empty table reads as 0. No N x T
  /// table of components is held.
  IntArPtr Scores;
  std::vector<std::vector<int32_t>> DataEffects;

  bool Built = false;  ///< a model has been built
  /// Scores, DataEffects and TermSS hold the data set of the Estimates: set
  /// by an accepted ComputeData; cleared by the build, by new random values
  /// and by a data set that ComputeData refuses.
  bool DataReady = false;
  /// Which data set the tables hold: a stamp that every change of Estimates,
  /// TermSS, Scores or DataEffects renews (MarkDataChanged), unique over the
  /// process, so rows kept for one data set are never taken for another's.
  uint64_t data_version = 0;
};

/// Gives model's data set a new stamp (data_version): called by everything
/// that changes its estimates, sums of squares or scores.
void MarkDataChanged(ModelState& model);
