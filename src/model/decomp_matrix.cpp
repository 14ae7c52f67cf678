// The decomposition matrix in factored form.
//
// Effect coding. A factor with L levels has L - 1 columns; column c is +1 at
// level c, -1 at the last level L and 0 elsewhere, so an observation at level
// a < L has the unit vector e_a in its main-effect block and one at level L
// has all -1. The subject term codes subjects 1..S - 1 of each group against
// subject S of the same group in the same way, with a block of S - 1 columns
// per group and zeros in every other group's block. An interaction's columns
// are the products of one column of each of its factors, the first factor
// slowest: the row's block of term c x k is the Kronecker product of the
// row's blocks of c and of k.
//
// So the block of term t in the row of an observation is a Kronecker product
// over the term's axes (slowest first), each contributing a code vector that
// the observation's level on that axis chooses:
//   a factor k of the term:  L_k - 1 entries, e_a at level a < L_k, all -1
//                            at level L_k;
//   the group (subject terms only): NumGroups entries, e_g, a selector that
//                            has no last level;
//   the subject (subject terms only, fastest): S - 1 entries, e_s for
//                            s < S, all -1 for s = S.
// The product of the axes' parameter counts is TermDf[t], and the terms'
// blocks in Yates's order lie at TermStart[t] side by side. A fixed term has
// the factors whose bits are set in t - 1; subject term NumFixedTerms + c is
// the subject crossed with the within factors of fixed term c.
//
// Nothing else is needed to form any row or any code, so the matrix itself
// (2 N^2 bytes) is never stored; term_effects.cpp uses the same axes to form
// every component of the data without it.
#include "model/decomp_matrix.h"

#include <algorithm>

ObservationLevels LevelsOfObservation(const ModelState& model, int32_t obs) {
  ObservationLevels at;
  const int W = model.NumWithin, F = model.NumFactors;
  int32_t o = obs - 1;
  int32_t w = o % model.WithinCells;
  o /= model.WithinCells;
  at.subject = o % model.SubjectsPerGroup + 1;
  int32_t g = o / model.SubjectsPerGroup;
  at.group = g + 1;
  for (int k = 1; k <= W; ++k) {
    at.level[k] = w % model.Levels[k] + 1;
    w /= model.Levels[k];
  }
  for (int k = W + 1; k <= F; ++k) {
    at.level[k] = g % model.Levels[k] + 1;
    g /= model.Levels[k];
  }
  return at;
}

int32_t ObservationRadix(const ModelState& model, int p) {
  const int W = model.NumWithin;
  if (p < W) return model.Levels[p + 1];
  if (p == W) return model.SubjectsPerGroup;
  return model.Levels[p];
}

void BuildDecompMatrix(ModelState& model) {
  const int W = model.NumWithin, F = model.NumFactors, T = model.NumTerms;
  const int NF = model.NumFixedTerms;
  model.TermCodes.assign(static_cast<size_t>(T) + 1, TermCoding{});
  for (int t = 1; t <= T; ++t) {
    TermCoding& code = model.TermCodes[static_cast<size_t>(t)];
    const bool subject_term = t > NF;
    const auto mask = static_cast<uint32_t>(subject_term ? t - NF - 1 : t - 1);
    for (int k = 1; k <= F; ++k) {
      if ((mask >> (k - 1)) & 1u) {
        const int32_t L = model.Levels[k];
        code.axes.push_back({static_cast<int16_t>(k), L - 1, L, true, 0});
      }
    }
    if (subject_term) {
      const int32_t G = model.NumGroups, S = model.SubjectsPerGroup;
      code.axes.push_back({kGroupAxis, G, G, false, 0});
      code.axes.push_back({kSubjectAxis, S - 1, S, true, 0});
    }
    // The effect table is held with the last axis fastest.
    int32_t size = 1;
    for (size_t i = code.axes.size(); i-- > 0;) {
      code.axes[i].table_stride = size;
      size *= code.axes[i].levels;
    }
    code.table_size = size;
    code.digit_stride.fill(0);
    for (const CodeAxis& axis : code.axes) {
      if (axis.factor == kSubjectAxis) {
        code.digit_stride[static_cast<size_t>(W)] = axis.table_stride;
      } else if (axis.factor == kGroupAxis) {
        // The group number runs over the between digits, the first fastest.
        int32_t stride = axis.table_stride;
        for (int k = W + 1; k <= F; ++k) {
          code.digit_stride[static_cast<size_t>(k)] = stride;
          stride *= model.Levels[k];
        }
      } else {
        const int k = axis.factor;
        code.digit_stride[static_cast<size_t>(k <= W ? k - 1 : k)] = axis.table_stride;
      }
    }
  }
}

namespace {

/// The observation's index (0-based) on an axis.
int32_t IndexOn(const CodeAxis& axis, const ObservationLevels& at) {
  if (axis.factor == kSubjectAxis) return at.subject - 1;
  if (axis.factor == kGroupAxis) return at.group - 1;
  return at.level[axis.factor] - 1;
}

}  // namespace

void FormDecompRow(const ModelState& model, int32_t obs, int16_t* row) {
  const ObservationLevels at = LevelsOfObservation(model, obs);
  row[0] = 0;
  for (int t = 1; t <= model.NumTerms; ++t) {
    if (model.TermDf[t] == 0) continue;
    int16_t* out = row + model.TermStart[t];
    // out[0..len) (x) v, formed in place from the back: the entry p moves to
    // the block p d .. p d + d - 1, which lies at or after p.
    size_t len = 1;
    out[0] = 1;
    for (const CodeAxis& axis : model.TermCodes[static_cast<size_t>(t)].axes) {
      const auto d = static_cast<size_t>(axis.params);
      const auto a = static_cast<size_t>(IndexOn(axis, at));
      const bool unit = !axis.coded || a < d;
      for (size_t p = len; p-- > 0;) {
        const int16_t x = out[p];
        int16_t* block = out + p * d;
        if (unit) {
          std::fill_n(block, d, int16_t{0});
          block[a] = x;
        } else {
          std::fill_n(block, d, static_cast<int16_t>(-x));
        }
      }
      len *= d;
    }
  }
}

int16_t DecompCode(const ModelState& model, int32_t obs, int32_t col) {
  const int T = model.NumTerms;
  const int16_t* start = model.TermStart.Data();
  // The last term that starts at or before col; a term without columns
  // starts where the next one does, so it is never the one found.
  const int t = static_cast<int>(std::upper_bound(start + 1, start + T + 1, col) - start) - 1;
  const ObservationLevels at = LevelsOfObservation(model, obs);
  const auto& axes = model.TermCodes[static_cast<size_t>(t)].axes;
  int32_t index = col - start[t];
  int code = 1;
  for (size_t i = axes.size(); i-- > 0;) {
    const CodeAxis& axis = axes[i];
    const int32_t p = index % axis.params;
    index /= axis.params;
    const int32_t a = IndexOn(axis, at);
    if (axis.coded && a == axis.params) {
      code = -code;
    } else if (p != a) {
      return 0;
    }
  }
  return static_cast<int16_t>(code);
}
