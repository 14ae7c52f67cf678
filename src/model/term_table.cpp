// The model build: sizes, storage, degrees of freedom, first columns, names,
// subscripts and print widths of the terms, then the decomposition matrix in
// factored form.
#include "model/term_table.h"

#include <algorithm>
#include <string>

#include "model/decomp_matrix.h"
#include "model/factor_names.h"
#include "model/model_state.h"
#include "platform/error.h"
#include "units/progress.h"
#include "units/umalloc.h"

namespace {

/// Products that can only grow stop at kTooLargeCount: every factor of the
/// products below is at least 1, so a saturated value still reads as "too
/// large" and int64 never overflows.
int64_t SaturatingProduct(int64_t a, int64_t b) {
  if (a <= 0 || b <= 0) return a * b;
  if (a > kTooLargeCount / b) return kTooLargeCount + 1;
  return a * b;
}

int64_t PowerOfTwo(int64_t k) {
  if (k < 0) return 0;
  if (k >= 40) return kTooLargeCount + 1;
  return int64_t{1} << k;
}

// The build cannot go on: the caller says why.
[[noreturn]] void Refuse(const char* message) { throw Error(ErrorCode::kDesignRefused, message); }

std::string Cut(std::string s) {
  if (s.size() > kMaxNameLength) s.resize(kMaxNameLength);
  return s;
}

char SubscriptLetter(int k) { return static_cast<char>('i' + k - 1); }

/// Checks Model's design inputs; throws when they cannot be built.
void CheckDesign(const ModelState& model) {
  const int F = model.NumFactors;
  if (F != model.NumWithin + model.NumBetween || (F > 0 && model.Levels.Length() < F)) {
    Refuse("the design is not valid");
  }
  const char* refusal =
      DesignRefusal(model.NumWithin, model.NumBetween, model.SubjectsPerGroup, model.Levels.Data());
  if (refusal != nullptr) Refuse(refusal);
}

/// Step 2: the sizes and all storage but TermDf and the factored matrix.
void SizesAndStorage(ModelState& model) {
  const int W = model.NumWithin, F = model.NumFactors;
  int32_t fixed = 1, subject = 1;
  for (int k = 1; k <= F; ++k) fixed *= 2;
  for (int k = 1; k <= W; ++k) subject *= 2;
  int32_t within = 1, groups = 1;
  for (int k = 1; k <= W; ++k) within *= model.Levels[k];
  for (int k = W + 1; k <= F; ++k) groups *= model.Levels[k];
  const int32_t cells = within * groups;
  const int32_t N = cells * model.SubjectsPerGroup;
  const int32_t T = fixed + subject;
  // CheckDesign has proven every one of these fits in 16 bits.
  model.NumFixedTerms = static_cast<int16_t>(fixed);
  model.NumSubjectTerms = static_cast<int16_t>(subject);
  model.NumTerms = static_cast<int16_t>(T);
  model.WithinCells = static_cast<int16_t>(within);
  model.NumGroups = static_cast<int16_t>(groups);
  model.NumCells = static_cast<int16_t>(cells);
  model.NumObs = static_cast<int16_t>(N);

  if (!IntArAlloc(model.TermStart, T) || !IntArAlloc(model.TermWidth, T) ||
      !RealArAlloc(model.TermSS, T) || !IntArAlloc(model.Estimates, N)) {
    OutOfRam();
  }
  std::fill_n(model.Estimates.Data(), N + 1, int16_t{0});
  std::fill_n(model.TermSS.Data(), T + 1, 0.0);

  if (!IntArAlloc(model.Scores, N)) OutOfRam();
  std::fill_n(model.Scores.Data(), N + 1, int16_t{0});
}

/// Step 3: degrees of freedom by doubling over the factors, then the first
/// column of every term.
void DegreesOfFreedom(ModelState& model) {
  const int T = model.NumTerms, F = model.NumFactors;
  if (!IntArAlloc(model.TermDf, T)) OutOfRam();
  IntAr& df = model.TermDf;
  df[0] = model.NumObs;
  df[1] = 1;
  // Fixed term a + c - 1 is the interaction of factor k with earlier term c;
  // its df is the product of theirs. Every df is a factor of N, so it fits.
  int a = 2;
  for (int k = 1; k <= F; ++k) {
    df[a] = static_cast<int16_t>(model.Levels[k] - 1);
    for (int c = 2; c <= a - 1; ++c) df[a + c - 1] = static_cast<int16_t>(df[a] * df[c]);
    a = 2 * a - 1;
  }
  const int32_t b = (model.SubjectsPerGroup - 1) * int32_t{model.NumGroups};
  for (int c = 1; c <= model.NumSubjectTerms; ++c) {
    df[model.NumFixedTerms + c] = static_cast<int16_t>(b * df[c]);
  }
  IntAr& start = model.TermStart;
  start[0] = 0;
  start[1] = 1;
  // The df add up to N, so every start lies in 1..N + 1 (checked to fit).
  for (int t = 2; t <= T; ++t) start[t] = static_cast<int16_t>(start[t - 1] + df[t - 1]);
}

/// Step 4: names, subscripts and print widths.
void NamesAndWidths(ModelState& model) {
  const int W = model.NumWithin, F = model.NumFactors, T = model.NumTerms;
  auto& name = model.TermName;
  auto& sub = model.TermSubscript;
  for (auto& s : name) s.clear();
  for (auto& s : sub) s.clear();

  name[0] = "Y";
  std::string score_sub;
  for (int k = 1; k <= F + 1; ++k) score_sub += SubscriptLetter(k);
  sub[0] = Cut(score_sub);
  name[1] = "u";

  int a = 2;
  for (int k = 1; k <= F; ++k) {
    name[static_cast<size_t>(a)] = std::string(1, FactorLetter(k));
    sub[static_cast<size_t>(a)] = std::string(1, SubscriptLetter(k));
    for (int c = 2; c <= a - 1; ++c) {
      const auto at = static_cast<size_t>(a + c - 1);
      name[at] = Cut(name[static_cast<size_t>(c)] + FactorLetter(k));
      sub[at] = Cut(sub[static_cast<size_t>(c)] + SubscriptLetter(k));
    }
    a = 2 * a - 1;
  }

  // The subject term: subjects nested in the groups of the between factors.
  std::string subject_name = "S", subject_sub;
  if (model.NumBetween > 0) {
    subject_name = "S(";
    for (int k = W + 1; k <= F; ++k) {
      subject_name += FactorLetter(k);
      subject_sub += SubscriptLetter(k);
    }
    subject_name += ')';
  }
  subject_sub += SubscriptLetter(F + 1);
  const auto first = static_cast<size_t>(a);  // NumFixedTerms + 1
  name[first] = Cut(subject_name);
  sub[first] = Cut(subject_sub);
  for (int c = 2; c <= model.NumSubjectTerms; ++c) {
    const auto at = first + static_cast<size_t>(c - 1);
    name[at] = Cut(name[static_cast<size_t>(c)] + subject_name);
    sub[at] = Cut(sub[static_cast<size_t>(c)] + subject_sub);
  }

  for (int t = 0; t <= T; ++t) {
    const auto at = static_cast<size_t>(t);
    model.TermWidth[t] = static_cast<int16_t>(name[at].size() + sub[at].size() + 3);
  }
  model.TermWidth[1] = static_cast<int16_t>(model.TermWidth[1] + 2);
  model.TermWidth[T] = static_cast<int16_t>(model.TermWidth[T] - 3);
}

}  // namespace

int64_t ObservationCount(int16_t W, int16_t B, int16_t S, const int16_t* levels) {
  if (W < 0 || B < 0 || S < 1) return 0;
  int64_t n = S;
  for (int k = 1; k <= W + B; ++k) {
    if (levels[k] < 1) return 0;
    n = SaturatingProduct(n, levels[k]);
  }
  return n;
}

const char* DesignRefusal(int16_t W, int16_t B, int16_t S, const int16_t* levels) {
  if (W < 0 || B < 0 || S < 1) return "the design is not valid";
  // More than 2200 terms means more than 11 factors: refused before the
  // levels are read.
  const int64_t T = TermCount(W, B);
  if (T > kMaxTerms) return "problem is too large!";
  for (int k = 1; k <= W + B; ++k) {
    if (levels[k] < 2) return "the design is not valid";
  }
  const int64_t N = ObservationCount(W, B, S, levels);
  if (N > kMaxSize) return "problem is too large!";
  // N x (T + 1) entries of the data decomposition.
  if (N * (T + 1) > 1000000000) return "problem is too large!";
  // Terms with no parameter start one past the last column; with S = 1 the
  // subject terms do, and N + 1 must still be a 16-bit column number.
  if (S == 1 && N + 1 > kMaxSize) return "problem is too large!";
  return nullptr;
}

int64_t TermCount(int16_t W, int16_t B) {
  if (W < 0 || B < 0) return 0;
  return std::min(PowerOfTwo(int64_t{W} + B) + PowerOfTwo(W), kTooLargeCount + 1);
}

void BuildModel(ModelState& model) {
  model.Built = false;
  model.DataReady = false;
  MarkDataChanged(model);
  Progress().Begin(ProgressTask::kModel, 4);
  CheckDesign(model);
  // Release the previous build's storage before taking the new one, so that
  // two large tables are never held at once.
  model.TermCodes.clear();
  model.DataEffects.clear();
  model.Scores.Reset();
  SizesAndStorage(model);
  Progress().Step(1);
  DegreesOfFreedom(model);
  Progress().Step(2);
  NamesAndWidths(model);
  Progress().Step(3);
  BuildDecompMatrix(model);
  Progress().Step(4);
  Progress().End();
  model.Built = true;
}
