#include "data/sphericity.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "data/data_set.h"
#include "model/model_state.h"
#include "units/ustatfun.h"

// Sphericity of the within part of a term, from the scores.
//
// The subjects. Every subject gives one score in each of the c = WithinCells
// cells of the within factors (first within factor fastest); subject s of
// group g is the vector y_s of its c scores. The between factors form the
// groups of a saturated multivariate linear model, whose residuals are the
// deviations d_s = y_s - mean of y over the subjects of g, with
// n = NumGroups (SubjectsPerGroup - 1) degrees of freedom.
//
// The contrasts of a term. A set w of within factors spans, in the space of
// cell vectors, the k = prod over w of (L_f - 1) dimensional space of vectors
// that are contrasts in every factor of w and constant in every other within
// factor. P (c x k) is an orthonormal basis of it: the Kronecker product, in
// the order of the cells, of one matrix per within factor, the normalized
// Helmert contrasts (column j: 1/sqrt(j(j+1)) on levels 1..j, -j/sqrt(j(j+1))
// on level j+1, 0 after) for a factor of w and the constant 1/sqrt(L_f) for any
// other. The error SSP matrix of the term is then
//     S = sum over s of (P' d_s)(P' d_s)'            (k x k),
// and its trace is the sum of squares of the term's error term (the subject
// term crossed with w). R's car package (summary of Anova on a multivariate
// linear model, which afex uses) takes the sum-coded columns of the term for
// P, which are not orthonormal, and works with U = (P'P)^-1 P' E P; for any
// basis Q = P M of the same space, U is M^-1 S M, with the same eigenvalues,
// determinant and traces of powers as S. So the statistics below are those car
// reports.
//
// With the eigenvalues l_1..l_k of S:
//   Mauchly's W (Mauchly 1940)          W = det S / (tr S / k)^k
//   its test (Anderson, An Introduction to Multivariate Statistical Analysis,
//   the sphericity test's asymptotic expansion):
//       rho = 1 - (2k^2 + k + 2) / (6 k n),  z = -n rho ln W,  f = k(k+1)/2 - 1,
//       w2  = (k+2)(k-1)(k-2)(2k^3 + 6k^2 + 3c + 2) / (288 (n k rho)^2),
//       p   = Q(f, z) + w2 (Q(f + 4, z) - Q(f, z)), Q the chi-square upper tail.
//     Anderson's w2 has 3k where this has 3c; R's stats::mauchly.test, and car
//     after it, put there the number of columns of the untransformed responses,
//     here the c within cells. We follow R so that the values agree with it;
//     the two differ only for k >= 3, in the second-order term.
//   Greenhouse-Geisser (Greenhouse and Geisser 1959, after Box 1954)
//       GG = (sum l)^2 / (k sum l^2) = (tr S)^2 / (k tr S^2)
//   Huynh-Feldt (Huynh and Feldt 1976, with n the error df as Lecoutre 1991
//   corrected it, and as car computes it)
//       HF = ((n + 1) k GG - 2) / (k (n - k GG)).
// HF is reported as computed and may exceed 1; the corrected test takes
// min(1, HF), as car does.
//
// S is singular when n < k or when the subjects' deviations do not span the
// whole space (for example when the error term has no variation). Then car
// reports no sphericity statistics, and neither do we: its Cholesky factor has
// a pivot that is zero up to rounding.

namespace {

using Matrix = std::vector<long double>;  // row by row

// The orthonormal basis of one within factor of `levels` levels: its Helmert
// contrasts (levels x (levels - 1)) when in_term, else the normalized constant
// (levels x 1).
Matrix FactorBasis(int levels, bool in_term, int& columns) {
  columns = in_term ? levels - 1 : 1;
  Matrix m(static_cast<size_t>(levels * columns), 0.0L);
  if (!in_term) {
    const long double v = 1.0L / std::sqrt(static_cast<long double>(levels));
    for (int l = 0; l < levels; ++l) m[static_cast<size_t>(l)] = v;
    return m;
  }
  for (int j = 1; j < levels; ++j) {
    const long double norm = std::sqrt(static_cast<long double>(j) * (j + 1));
    for (int l = 0; l < j; ++l) m[static_cast<size_t>(l * columns + (j - 1))] = 1.0L / norm;
    m[static_cast<size_t>(j * columns + (j - 1))] = -static_cast<long double>(j) / norm;
  }
  return m;
}

// P (cells x k) for the within set: the Kronecker product of the factor
// bases, first within factor fastest in both the cells and the columns.
Matrix TermBasis(const ModelState& model, int within_set, int cells, int& k) {
  Matrix p(static_cast<size_t>(cells), 1.0L);
  k = 1;
  int rows = 1;
  for (int f = 1; f <= model.NumWithin; ++f) {
    const int levels = model.Levels[f];
    int cols = 0;
    const Matrix m = FactorBasis(levels, (within_set >> (f - 1)) & 1, cols);
    Matrix next(static_cast<size_t>(rows * levels) * static_cast<size_t>(k * cols));
    const int next_k = k * cols;
    // Row r + rows * l, column q + k * j: p(r, q) * m(l, j).
    for (int l = 0; l < levels; ++l) {
      for (int r = 0; r < rows; ++r) {
        for (int j = 0; j < cols; ++j) {
          const long double mv = m[static_cast<size_t>(l * cols + j)];
          for (int q = 0; q < k; ++q) {
            next[static_cast<size_t>((r + rows * l) * next_k + (q + k * j))] =
                p[static_cast<size_t>(r * k + q)] * mv;
          }
        }
      }
    }
    p = std::move(next);
    rows *= levels;
    k = next_k;
  }
  return p;
}

// The Cholesky factor of the symmetric k x k matrix s, in place (lower
// triangle); false when a pivot is not clearly positive.
bool Cholesky(Matrix& s, int k, long double& log_det) {
  long double largest = 0.0L;
  for (int i = 0; i < k; ++i) largest = std::max(largest, s[static_cast<size_t>(i * k + i)]);
  if (!(largest > 0.0L)) return false;
  const long double floor = largest * 1e-12L;
  log_det = 0.0L;
  for (int j = 0; j < k; ++j) {
    long double d = s[static_cast<size_t>(j * k + j)];
    for (int q = 0; q < j; ++q)
      d -= s[static_cast<size_t>(j * k + q)] * s[static_cast<size_t>(j * k + q)];
    if (!(d > floor)) return false;
    const long double root = std::sqrt(d);
    s[static_cast<size_t>(j * k + j)] = root;
    log_det += 2.0L * std::log(root);
    for (int i = j + 1; i < k; ++i) {
      long double v = s[static_cast<size_t>(i * k + j)];
      for (int q = 0; q < j; ++q)
        v -= s[static_cast<size_t>(i * k + q)] * s[static_cast<size_t>(j * k + q)];
      s[static_cast<size_t>(i * k + j)] = v / root;
    }
  }
  return true;
}

}  // namespace

Sphericity WithinSetSphericity(const ModelState& model, int within_set) {
  Sphericity result;
  if (within_set == 0) return result;
  const int cells = model.WithinCells;
  const int groups = model.NumGroups;
  const int per_group = model.SubjectsPerGroup;
  int k = 1;
  for (int f = 1; f <= model.NumWithin; ++f) {
    if ((within_set >> (f - 1)) & 1) k *= model.Levels[f] - 1;
  }
  result.within_df = k;
  result.error_df = groups * (per_group - 1);
  if (k < 2) {
    result.status = SphericityCase::kOneDf;
    return result;
  }
  result.status = SphericityCase::kSingular;
  const int n = result.error_df;
  if (n < k) return result;

  int columns = 0;
  const Matrix p = TermBasis(model, within_set, cells, columns);

  // S from the deviations of every subject from its group's cell means.
  Matrix s(static_cast<size_t>(k * k), 0.0L);
  std::vector<long double> mean(static_cast<size_t>(cells));
  std::vector<long double> v(static_cast<size_t>(k));
  for (int g = 0; g < groups; ++g) {
    const int32_t first = g * per_group;
    std::fill(mean.begin(), mean.end(), 0.0L);
    for (int32_t subj = first; subj < first + per_group; ++subj) {
      for (int c = 0; c < cells; ++c)
        mean[static_cast<size_t>(c)] += DataScore(model, subj * cells + c + 1);
    }
    for (long double& m : mean) m /= per_group;
    for (int32_t subj = first; subj < first + per_group; ++subj) {
      std::fill(v.begin(), v.end(), 0.0L);
      for (int c = 0; c < cells; ++c) {
        const long double d = DataScore(model, subj * cells + c + 1) - mean[static_cast<size_t>(c)];
        if (d == 0.0L) continue;
        for (int q = 0; q < k; ++q)
          v[static_cast<size_t>(q)] += p[static_cast<size_t>(c * k + q)] * d;
      }
      for (int i = 0; i < k; ++i) {
        for (int j = 0; j < k; ++j) {
          s[static_cast<size_t>(i * k + j)] +=
              v[static_cast<size_t>(i)] * v[static_cast<size_t>(j)];
        }
      }
    }
  }

  long double trace = 0.0L;
  long double trace_sq = 0.0L;  // tr S^2 = sum of the squares of the entries
  for (int i = 0; i < k; ++i) trace += s[static_cast<size_t>(i * k + i)];
  for (const long double x : s) trace_sq += x * x;

  long double log_det = 0.0L;
  Matrix factor = s;
  if (!Cholesky(factor, k, log_det)) return result;

  const long double kk = k;
  const long double log_w = log_det - kk * std::log(trace / kk);
  const long double rho = 1.0L - (2.0L * kk * kk + kk + 2.0L) / (6.0L * kk * n);
  const long double cc = cells;
  const long double nkr = n * kk * rho;
  const long double w2 = (kk + 2.0L) * (kk - 1.0L) * (kk - 2.0L) *
                         (2.0L * kk * kk * kk + 6.0L * kk * kk + 3.0L * cc + 2.0L) /
                         (288.0L * nkr * nkr);
  const long double z = -n * rho * log_w;
  const long double f = kk * (kk + 1.0L) / 2.0L - 1.0L;
  const long double pr1 = ChiSquareUpperTail(z, f);
  const long double pr2 = ChiSquareUpperTail(z, f + 4.0L);

  const long double gg = trace * trace / (kk * trace_sq);
  // The denominator is 0 only for GG = 1 with n = k: HF is then infinite.
  const long double hf_den = kk * (n - kk * gg);
  const long double hf = (hf_den > 0.0L) ? ((n + 1.0L) * kk * gg - 2.0L) / hf_den
                                         : std::numeric_limits<long double>::infinity();

  result.status = SphericityCase::kTested;
  result.mauchly_w = static_cast<double>(std::exp(log_w));
  result.mauchly_p = static_cast<double>(pr1 + w2 * (pr2 - pr1));
  result.gg_epsilon = static_cast<double>(gg);
  result.hf_epsilon = static_cast<double>(hf);
  return result;
}

Sphericity TermSphericity(const ModelState& model, int t) {
  const int within_set = (model.NumSubjectTerms > 0) ? (t - 1) % model.NumSubjectTerms : 0;
  return WithinSetSphericity(model, within_set);
}
