// Components without the matrix.
//
// The component of term t in the score of an observation is the term's block
// of the observation's row (decomp_matrix.cpp) times the term's parameter
// values. The block is a Kronecker product of one code vector per axis, so
// the product contracts one axis at a time: along a factor or the subject
// the vector e_a picks index a, the vector of all -1 gives minus the sum over
// the axis; along the group it picks the group. Doing that for every level
// at once extends each coded axis from L - 1 parameters to L levels, the
// last carrying minus the sum of the others: the effect table. A component
// is then one entry of the table, found from the observation's digits (the
// levels in observation order) with the strides of model.TermCodes[t]. The
// work is the size of the table per axis, not N per parameter.
#include "model/term_effects.h"

#include <algorithm>
#include <cstdlib>

#include "model/decomp_matrix.h"
#include "model/model_state.h"

std::vector<int32_t> TermEffects(const ModelState& model, int t) {
  const TermCoding& code = model.TermCodes[static_cast<size_t>(t)];
  const int32_t df = model.TermDf[t];
  if (df == 0) return std::vector<int32_t>(static_cast<size_t>(code.table_size), 0);
  const int16_t* values = model.Estimates.Data() + model.TermStart[t];
  std::vector<int32_t> cur(values, values + df);
  std::vector<int32_t> next;
  // dims[i]: the current length of axis i (parameters until it is extended).
  std::vector<size_t> dims;
  for (const CodeAxis& axis : code.axes) dims.push_back(static_cast<size_t>(axis.params));
  for (size_t i = 0; i < dims.size(); ++i) {
    if (!code.axes[i].coded) continue;
    size_t outer = 1, inner = 1;
    for (size_t j = 0; j < i; ++j) outer *= dims[j];
    for (size_t j = i + 1; j < dims.size(); ++j) inner *= dims[j];
    const size_t n = dims[i];
    next.assign(outer * (n + 1) * inner, 0);
    for (size_t o = 0; o < outer; ++o) {
      const int32_t* src = cur.data() + o * n * inner;
      int32_t* dst = next.data() + o * (n + 1) * inner;
      std::copy_n(src, n * inner, dst);
      int32_t* last = dst + n * inner;
      for (size_t a = 0; a < n; ++a) {
        for (size_t x = 0; x < inner; ++x) last[x] -= src[a * inner + x];
      }
    }
    cur.swap(next);
    dims[i] = n + 1;
  }
  return cur;
}

void TermComponents(const ModelState& model, int t, const std::vector<int32_t>& effects,
                    int32_t* out) {
  const TermCoding& code = model.TermCodes[static_cast<size_t>(t)];
  const int32_t N = model.NumObs;
  const int digits = model.NumFactors + 1;
  // An odometer over the observation digits, the first fastest; the table
  // index follows it by the digits' strides.
  int32_t radix[kMaxFactors + 1], digit[kMaxFactors + 1] = {};
  for (int p = 0; p < digits; ++p) radix[p] = ObservationRadix(model, p);
  const int32_t* table = effects.data();
  const int32_t r0 = radix[0];
  const auto s0 = static_cast<size_t>(code.digit_stride[0]);
  int64_t index = 0;
  for (int32_t base = 0; base < N; base += r0) {
    const int32_t* run = table + index;
    for (int32_t a = 0; a < r0; ++a) out[base + a] = run[static_cast<size_t>(a) * s0];
    for (int p = 1; p < digits; ++p) {
      const int64_t stride = code.digit_stride[static_cast<size_t>(p)];
      if (++digit[p] < radix[p]) {
        index += stride;
        break;
      }
      index -= (radix[p] - 1) * stride;
      digit[p] = 0;
    }
  }
}

bool TableSumOfSquares(const ModelState& model, const std::vector<int32_t>& effects, double* ss) {
  const int32_t N = model.NumObs;
  if (N < 1 || effects.empty()) {
    *ss = 0.0;
    return true;
  }
  uint64_t largest = 0;
  for (int32_t e : effects) {
    largest = std::max<uint64_t>(largest, static_cast<uint64_t>(std::llabs(e)));
  }
  // While N x (largest entry)^2 stays within 2^53, every square and every
  // partial sum of the observation-by-observation sum is an exact double,
  // so the exact integer sum is that sum.
  constexpr uint64_t kExact = uint64_t{1} << 53;
  if (largest * largest > kExact / static_cast<uint64_t>(N)) return false;
  uint64_t sum = 0;
  for (int32_t e : effects) sum += static_cast<uint64_t>(int64_t{e} * e);
  const auto repeats = static_cast<uint64_t>(N / static_cast<int32_t>(effects.size()));
  *ss = static_cast<double>(sum * repeats);
  return true;
}

double TermSumOfSquares(const ModelState& model, int t, const std::vector<int32_t>& effects,
                        const int32_t* components) {
  double ss = 0.0;
  if (TableSumOfSquares(model, effects, &ss)) return ss;
  const int32_t N = model.NumObs;
  std::vector<int32_t> formed;
  if (components == nullptr) {
    formed.resize(static_cast<size_t>(N));
    TermComponents(model, t, effects, formed.data());
    components = formed.data();
  }
  double total = 0.0;
  for (int32_t i = 0; i < N; ++i) {
    const auto c = static_cast<double>(components[i]);
    total += c * c;
  }
  return total;
}
