// The effects of one term at every combination of its levels, formed from
// the parameter values, and from them the term's component in every score
// and its sum of squares: the decomposition matrix times the values without
// the matrix.
#pragma once

#include <cstdint>
#include <vector>

#include "model/model_state.h"

/// The effect table of term t (1..T) from model.Estimates: one entry
/// per combination of the levels of the term's axes (model.TermCodes[t]),
/// the last axis fastest. An entry at a level below the last on every coded
/// axis is a parameter value; at a last level it is minus the sum over the
/// other levels of that axis. Exact in 32 bits: an entry is a signed sum of
/// at most TermDf[t] <= 32767 values of 16 bits.
std::vector<int32_t> TermEffects(const ModelState& model, int t);

/// The component of term t in the score of every observation: out[obs - 1]
/// for obs = 1..N, each the entry of the table at the observation's levels.
void TermComponents(const ModelState& model, int t, const std::vector<int32_t>& effects,
                    int32_t* out);

/// The sum of squares of term t from its effect table alone (every entry
/// stands in N / table size observations): true and *ss when that sum is
/// exactly the one taken observation by observation in double precision
/// (N x the largest square within 2^53, which holds for every 16-bit data
/// set); false when only the sum in observation order gives that double.
bool TableSumOfSquares(const ModelState& model, const std::vector<int32_t>& effects, double* ss);

/// The sum over all observations of the squared component of term t, as a
/// double, bit for bit the sum taken observation by observation in order.
/// Every entry of the table stands in N / table size observations, so the
/// sum is formed from the table when it is exact in a double; otherwise
/// (values far outside 16 bits) the components are summed in observation
/// order: from components (out of TermComponents) when given, else formed.
double TermSumOfSquares(const ModelState& model, int t, const std::vector<int32_t>& effects,
                        const int32_t* components = nullptr);
