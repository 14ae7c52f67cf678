// Effect sizes and sphericity: the worked example against its values by
// hand, the cases where a value does not apply, and the sphericity of two
// within factors against a second route through the data decomposition.
#include "data/effect_sizes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "data/compute_data.h"
#include "data/data_set.h"
#include "data/effects_fixture.h"
#include "data/sphericity.h"
#include "data/student_params.h"
#include "model/model_state.h"
#include "settings/run_settings.h"
#include "units/random.h"

namespace {

void ExpectClose(const std::optional<double>& got, double want, const char* what) {
  ASSERT_TRUE(got.has_value()) << what;
  EXPECT_NEAR(*got, want, 1e-12 * std::fabs(want) + 1e-16) << what;
}

// A design with parameter values drawn as Student mode draws them.
void BuildRandomDesign(int16_t W, int16_t B, int16_t S, const std::vector<int16_t>& levels,
                       int seed) {
  BuildReportDesign(W, B, S, levels);
  SetRandomSeeds(Seeds, seed, 2 * seed + 1, 3 * seed + 2);
  ChooseRandomEstimates(Model, Seeds);
  ASSERT_TRUE(ComputeData(Model, ::Run));
}

}  // namespace

class EffectSizesTest : public ConsoleTest {};

TEST_F(EffectSizesTest, WorkedExampleByHand) {
  BuildEffectsExample();
  const std::vector<TermEffects> all = ComputeEffects(Model, ::Run.Corrected);
  ASSERT_EQ(all.size(), 4u);
  struct Want {
    int t, e;
    double F, p;
    std::optional<double> eta2;
    double partial, generalized, f;
  };
  // F and the fractions from the sums of squares; p by the incomplete beta
  // function at 40 digits; f = sqrt(partial / (1 - partial)).
  const Want want[] = {
      {1, 5, 20000.0 / 7, 2.8781690918606325e-9, std::nullopt, 10000.0 / 10021, 3750.0 / 3763,
       21.821789023599238},
      {2, 6, 1344.0 / 41, 1.3716013272597134e-5, 56.0 / 115, 224.0 / 265, 28.0 / 41,
       2.3373948391631101},
      {3, 5, 72.0 / 7, 0.018433465861978271, 27.0 / 115, 12.0 / 19, 27.0 / 53, 1.3093073414159543},
      {4, 6, 144.0 / 41, 0.062982950314379541, 6.0 / 115, 24.0 / 65, 3.0 / 16, 0.76509205567600595},
  };
  for (size_t i = 0; i < 4; ++i) {
    const TermEffects& r = all[i];
    const Want& w = want[i];
    SCOPED_TRACE(Model.TermName[static_cast<size_t>(w.t)]);
    EXPECT_EQ(r.t, w.t);
    EXPECT_EQ(r.e, w.e);
    ExpectClose(r.F, w.F, "F");
    ExpectClose(r.p, w.p, "p");
    if (w.eta2) {
      ExpectClose(r.eta2, *w.eta2, "eta2");
    } else {
      EXPECT_FALSE(r.eta2.has_value()) << "u is not part of the corrected total";
    }
    ExpectClose(r.partial_eta2, w.partial, "partial eta2");
    ExpectClose(r.generalized_eta2, w.generalized, "generalized eta2");
    ExpectClose(r.cohens_f, w.f, "Cohen's f");
  }

  // u and B have no within factor; A and AB share the within part A.
  EXPECT_EQ(all[0].sphericity.status, SphericityCase::kNoWithin);
  EXPECT_EQ(all[2].sphericity.status, SphericityCase::kNoWithin);
  EXPECT_FALSE(all[0].p_gg.has_value());
  for (size_t i : {1u, 3u}) {
    const Sphericity& s = all[i].sphericity;
    ASSERT_EQ(s.status, SphericityCase::kTested);
    EXPECT_EQ(s.within_df, 2);
    EXPECT_EQ(s.error_df, 6);
    ExpectClose(s.mauchly_w, 909.0 / 1681, "W");
    ExpectClose(s.mauchly_p, std::pow(909.0 / 1681, 2.5), "Mauchly p");
    ExpectClose(s.gg_epsilon, 1681.0 / 2453, "GG");
    ExpectClose(s.hf_epsilon, 4657.0 / 5678, "HF");
  }
  // F on 2 GG and 12 GG df, and on 2 HF and 12 HF df, at 40 digits.
  ExpectClose(all[1].p_gg, 0.00022918915266172451, "A p GG");
  ExpectClose(all[1].p_hf, 6.8206799450845664e-5, "A p HF");
  ExpectClose(all[3].p_gg, 0.089464174743739854, "AB p GG");
  ExpectClose(all[3].p_hf, 0.076921102175309413, "AB p HF");

  ::Run.Corrected = true;
  const std::vector<TermEffects> corrected = ComputeEffects(Model, ::Run.Corrected);
  ASSERT_EQ(corrected.size(), 3u);
  EXPECT_EQ(corrected[0].t, 2);
}

TEST_F(EffectSizesTest, WhereValuesDoNotApply) {
  struct Case {
    const char* name;
    int16_t W, B, S;
    std::vector<int16_t> levels;
    int term;  ///< the term checked
    SphericityCase status;
    bool has_p;
  };
  const Case cases[] = {
      {"between factors only", 0, 1, 3, {3}, 2, SphericityCase::kNoWithin, true},
      {"within factor of 2 levels", 1, 1, 3, {2, 2}, 2, SphericityCase::kOneDf, true},
      {"fewer subjects than within df", 1, 1, 3, {6, 2}, 2, SphericityCase::kSingular, true},
      {"one subject per group", 1, 1, 1, {3, 2}, 2, SphericityCase::kSingular, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildRandomDesign(c.W, c.B, c.S, c.levels, 7);
    const TermEffects r = ComputeTermEffects(Model, c.term);
    EXPECT_EQ(r.sphericity.status, c.status);
    EXPECT_EQ(r.p.has_value(), c.has_p);
    EXPECT_EQ(r.F.has_value(), c.has_p);
    EXPECT_TRUE(r.eta2.has_value());
    EXPECT_TRUE(r.generalized_eta2.has_value());
    EXPECT_FALSE(r.p_gg.has_value());
    EXPECT_FALSE(r.p_hf.has_value());
  }
}

// A within factor whose subject interaction is 0 everywhere: its error term
// has no variation, so F (the table's fixed ratio) and p do not apply, the
// partial eta squared is 1 and Cohen's f is unbounded.
TEST_F(EffectSizesTest, ErrorTermWithoutVariation) {
  BuildReportDesign(1, 0, 3, {3});
  // u | A (2) | S (2) | AS (4, all 0).
  SetParameters({40, 5, -2, 3, 1, 0, 0, 0, 0});
  const TermEffects r = ComputeTermEffects(Model, 2);
  EXPECT_FALSE(r.F.has_value());
  EXPECT_FALSE(r.p.has_value());
  ExpectClose(r.partial_eta2, 1.0, "partial eta2");
  EXPECT_FALSE(r.cohens_f.has_value());
  // SS A = 3 (25 + 4 + 9) = 114, SS S = 3 (9 + 1 + 16) = 78.
  ExpectClose(r.generalized_eta2, 114.0 / (114 + 78), "generalized eta2");
  ExpectClose(r.eta2, 114.0 / (114 + 78), "eta2");
  EXPECT_EQ(r.sphericity.status, SphericityCase::kSingular);
}

// Two within factors: the orthonormal contrasts of each within set must pick
// exactly that set's part of the scores. A second route: the error term's
// component of the data decomposition gives each subject's vector e_s in the
// term's space, and with the Gram matrix G = (e_s . e_t), tr S = tr G,
// tr S^2 = sum of G^2 entries and, for k = 2, det S = sum over pairs s < t
// of G_ss G_tt - G_st^2.
TEST_F(EffectSizesTest, TwoWithinFactorsAgreeWithTheDecomposition) {
  BuildRandomDesign(2, 1, 6, {3, 4, 2}, 11);
  const int cells = Model.WithinCells;
  const int subjects = Model.NumGroups * Model.SubjectsPerGroup;
  struct Set {
    int set, k;
  };
  for (const Set& w : {Set{1, 2}, Set{2, 3}, Set{3, 6}}) {
    SCOPED_TRACE(w.set);
    const int e = Model.NumFixedTerms + w.set + 1;
    std::vector<double> g(static_cast<size_t>(subjects * subjects), 0.0);
    for (int s = 0; s < subjects; ++s) {
      for (int t = 0; t < subjects; ++t) {
        double dot = 0.0;
        for (int c = 1; c <= cells; ++c) {
          dot += static_cast<double>(DataComponent(Model, e, s * cells + c)) *
                 DataComponent(Model, e, t * cells + c);
        }
        g[static_cast<size_t>(s * subjects + t)] = dot;
      }
    }
    double trace = 0.0, trace_sq = 0.0, det2 = 0.0;
    for (int s = 0; s < subjects; ++s) {
      trace += g[static_cast<size_t>(s * subjects + s)];
      for (int t = 0; t < subjects; ++t) {
        const double v = g[static_cast<size_t>(s * subjects + t)];
        trace_sq += v * v;
        if (s < t) {
          det2 +=
              g[static_cast<size_t>(s * subjects + s)] * g[static_cast<size_t>(t * subjects + t)] -
              v * v;
        }
      }
    }
    EXPECT_DOUBLE_EQ(trace, Model.TermSS[e]);
    const Sphericity sph = WithinSetSphericity(Model, w.set);
    ASSERT_EQ(sph.status, SphericityCase::kTested);
    EXPECT_EQ(sph.within_df, w.k);
    EXPECT_EQ(sph.error_df, 10);
    EXPECT_NEAR(sph.gg_epsilon, trace * trace / (w.k * trace_sq), 1e-12);
    const double n = 10;
    const double gg = sph.gg_epsilon;
    EXPECT_NEAR(sph.hf_epsilon, ((n + 1) * w.k * gg - 2) / (w.k * (n - w.k * gg)), 1e-12);
    if (w.k == 2) {
      EXPECT_NEAR(sph.mauchly_w, det2 / (trace * trace / 4), 1e-12);
    }
    EXPECT_GT(sph.mauchly_p, 0.0);
    EXPECT_LE(sph.mauchly_p, 1.0);
  }
}
