// Sphericity of the repeated-measures terms: Mauchly's test and the
// Greenhouse-Geisser and Huynh-Feldt epsilons of the within part of a fixed
// term, computed from the scores.
#pragma once

#include <cstdint>

#include "model/model_state.h"

/// Whether the sphericity statistics of a term exist.
enum class SphericityCase {
  kNoWithin,  ///< the term has no within factor
  kOneDf,     ///< its within part has 1 df: sphericity holds trivially
  kSingular,  ///< the error SSP matrix is singular (too few subjects, or no variation)
  kTested,    ///< the statistics below are set
};

struct Sphericity {
  SphericityCase status = SphericityCase::kNoWithin;
  int32_t within_df = 0;  ///< k: df of the term's within part
  int32_t error_df = 0;   ///< n: df of the subjects within the groups
  double mauchly_w = 0.0;
  double mauchly_p = 0.0;
  double gg_epsilon = 0.0;
  double hf_epsilon = 0.0;  ///< as computed; may exceed 1
};

/// Sphericity of the set of within factors whose bits are set in within_set
/// (bit f - 1 for within factor f), from the scores of the data set of model.
Sphericity WithinSetSphericity(const ModelState& model, int within_set);

/// Sphericity of the within part of fixed term t (1 <= t <= NumFixedTerms).
Sphericity TermSphericity(const ModelState& model, int t);
