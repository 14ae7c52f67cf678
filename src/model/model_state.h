// The model state of the run: the design, the sizes of its saturated linear
// model, the term table (parallel arrays indexed by term 0..NumTerms, entry 0
// describing the score Y), the parameter values, the decomposition matrix and
// the data decomposition. One global instance, rebuilt by every model build.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "units/umalloc.h"

/// Most terms a model may have (entry 0 of the name tables is the score).
constexpr int kMaxTerms = 2200;
/// Longest stored term name or subscript.
constexpr size_t kMaxNameLength = 10;
/// Largest value of any 16-bit size (NumObs, NumTerms, df, columns).
constexpr int32_t kMaxSize = 32767;

/// The N x N effect codes, one block held row by row: Row(obs)[col] for
/// obs, col = 1..N (index 0 of a row is not used).
class DecompMatrixStore {
 public:
  /// Takes the block for n rows; false when the heap cannot supply it.
  bool Allocate(int32_t n);
  void Reset();
  int32_t Size() const { return n_; }
  int16_t* Row(int32_t obs) { return block_.get() + static_cast<size_t>(obs - 1) * Stride(); }
  const int16_t* Row(int32_t obs) const {
    return block_.get() + static_cast<size_t>(obs - 1) * Stride();
  }
  int16_t At(int32_t obs, int32_t col) const { return Row(obs)[col]; }
  size_t Stride() const { return static_cast<size_t>(n_) + 1; }

 private:
  struct FreeBlock {
    void operator()(int16_t* p) const;
  };
  std::unique_ptr<int16_t[], FreeBlock> block_;
  int32_t n_ = 0;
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
  DecompMatrixStore DecompMatrix;
  IntArPtr DataDecomp;  ///< index t * N + obs; term 0 holds the scores

  bool Built = false;  ///< a model has been built
  /// DataDecomp and TermSS[0] hold the data set of the current Estimates: set
  /// by an accepted ComputeData; cleared by the build, by new random values
  /// and by a data set that ComputeData refuses.
  bool DataReady = false;
};

extern ModelState Model;

/// Start values: the design counts 0, 0, 3 and no model.
void InitModelState();

/// Data decomposition index of term t and observation obs.
inline int64_t DataIndex(int32_t t, int32_t obs) {
  return static_cast<int64_t>(t) * Model.NumObs + obs;
}
