// The worked example of the effect sizes: A within (3 levels), B between
// (2 levels), 4 subjects per group. Its scores, from the parameter values
//   u 50 | A 6 -2 | B 3 | AB 2 -1 | S(B) 3 -2 1 -4 0 2 | AS(B) 2 -1 0 3 -3 1 1 2 -2 0 0 1,
// are
//   B1: 66 54 48 / 58 50 45 / 62 49 51 / 58 47 48
//   B2: 50 42 37 / 48 46 47 / 54 49 44 / 52 47 48
// and by hand (cell and marginal means of the scores) the sums of squares
// are u 60000, A 448, B 216, AB 48, S(B) 126, AS(B) 82, total 60920.
//
// The pooled within-group SSP matrix of the three A cells is
//   E = [64 42 14; 42 52 29; 14 29 92],
// and with the sum contrasts C = [1 0; 0 1; -1 -1], U = (C'C)^-1 C'EC is
// [55 32; 18 27], with trace 82 (the SS of AS(B)), trace of its square 4906
// and determinant 909. So, with k = 2 and n = 6 error df:
//   Mauchly's W = det U / (tr U / 2)^2 = 909/1681,
//   GG = (tr U)^2 / (2 tr U^2) = 1681/2453,
//   HF = (7 x 2 GG - 2) / (2 (6 - 2 GG)) = 4657/5678,
// and for k = 2 the test's second-order term vanishes: rho = 5/6,
// z = -5 ln W on f = 2 df, so p = exp(-z/2) = W^(5/2).
#pragma once

#include "reports/report_fixture.h"

inline void BuildEffectsExample() {
  BuildReportDesign(1, 1, 4, {3, 2});
  SetParameters({50, 6, -2, 3, 2, -1, 3, -2, 1, -4, 0, 2, 2, -1, 0, 3, -3, 1, 1, 2, -2, 0, 0, 1});
}
