// The model build: turns the design (W within factors, B between factors, S
// subjects per group, the levels of every factor) into the saturated linear
// model of that design: its sizes, the term table in Yates's standard order,
// all storage the later stages fill, and the decomposition matrix.
#pragma once

#include <cstdint>

#include "model/model_state.h"

/// Number of observations of a design: product of the levels of all F = W + B
/// factors times S. levels[1..W+B] are the levels (within factors first).
/// Computed wide; once the product passes kTooLargeCount it stops growing, so
/// any design that is too large for the 16-bit sizes gives a value above
/// 32767 and never a wrapped one. Non-positive inputs give a value below 1.
int64_t ObservationCount(int16_t W, int16_t B, int16_t S, const int16_t* levels);

/// Number of terms of a design, 2^(W+B) + 2^W, computed wide (0 for negative
/// counts; saturates like ObservationCount).
int64_t TermCount(int16_t W, int16_t B);

/// Why a design cannot be built, or nullptr when it can: "the design is not
/// valid" for W < 0, B < 0, S < 1 or a level below 2; "problem is too large!"
/// when N, T or a first column does not fit the 16-bit sizes or the term table
/// (T <= 2200). levels[1..W+B] as for ObservationCount.
const char* DesignRefusal(int16_t W, int16_t B, int16_t S, const int16_t* levels);

/// The value at which ObservationCount and TermCount stop growing.
constexpr int64_t kTooLargeCount = int64_t{1} << 40;

/// Builds the whole model from the design inputs of model: writes the progress line
/// "Computing model .." with a dot after each of its four steps, every size,
/// the term table, Estimates and TermSS (all 0), the scores (all 0, no effect tables) and the
/// decomposition matrix in factored form (model.TermCodes). Storage of an earlier build is released
/// first. Throws Error, printing nothing: kDesignRefused on a design that does not fit the 16-bit
/// sizes or the term table ("problem is too large!") or on design inputs that break the dialogs'
/// rules ("the design is not valid"), kOutOfMemory ("Out of RAM") on a heap that cannot supply the
/// storage.
void BuildModel(ModelState& model);
