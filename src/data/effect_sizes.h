// Effect sizes and exact p-values of the fixed terms: eta squared, partial
// and generalized eta squared, Cohen's f, the upper-tail p of F, and the
// sphericity statistics with the Greenhouse-Geisser and Huynh-Feldt
// corrected p of the terms that have a within part.
#pragma once

#include <optional>
#include <vector>

#include "data/sphericity.h"
#include "model/model_state.h"

/// The values of one fixed term; a value that does not apply is empty.
struct TermEffects {
  int t = 0;  ///< the fixed term
  int e = 0;  ///< its error term
  /// F and p; empty when the error term has no df or no variation (the
  /// ANOVA table's fixed ratio is not an F of the data).
  std::optional<double> F;
  std::optional<double> p;
  std::optional<double> eta2;              ///< SS / corrected total SS (not for u)
  std::optional<double> partial_eta2;      ///< SS / (SS + SS of the error term)
  std::optional<double> generalized_eta2;  ///< SS / (SS + SS of every subject term)
  std::optional<double> cohens_f;          ///< sqrt(partial / (1 - partial))
  Sphericity sphericity;
  std::optional<double> p_gg;  ///< p on both df times the GG epsilon
  std::optional<double> p_hf;  ///< p on both df times min(1, HF epsilon)
};

/// The F test of a fixed term, the one computation of F and p that the
/// effect sizes take (the ANOVA rows hold it for the reports and documents).
struct FixedTermTest {
  int t = 0;                ///< the fixed term
  std::optional<double> F;  ///< empty when the error term has no df or no variation
  std::optional<double> p;  ///< F's exact upper tail (ExactP), empty with F
};

/// The test of fixed term t: ComputeFTest's F and its ExactP.
FixedTermTest ComputeFixedTermTest(const ModelState& model, int t);

/// The values of fixed term t (1 <= t <= NumFixedTerms) for the data set of
/// model.
TermEffects ComputeTermEffects(const ModelState& model, int t);

/// The values of the fixed terms of tests, in their order, their F and p
/// taken from the tests (the corrected p formed from that F).
std::vector<TermEffects> EffectsOfTests(const ModelState& model,
                                        const std::vector<FixedTermTest>& tests);

/// The values of every fixed term, in term order; the grand mean is left out
/// when corrected (the CORRECTED option), as in the ANOVA table.
std::vector<TermEffects> ComputeEffects(const ModelState& model, bool corrected);
