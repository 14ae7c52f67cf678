// A design file keeps a data set: the design (within and between factors,
// subjects per group, levels), the option words and decimals of its reports,
// and optionally the parameter values (estimates) of every term, so that a
// Teacher data set made by hand can be made again. The file is TOML:
//
//   within = 1
//   between = 1
//   subjects = 3
//   levels = [3, 2]
//   options = "MODEL+ ESTEQ+ DECOMP+ CORRECTED-"
//   decimals = 0
//
//   [estimates]
//   u = [60]
//   A = [4, -1]
//   B = [2]
//   AB = [1, 0]
//   "S(B)" = { random = 3 }
//   "AS(B)" = [1, 0, 0, -1, 0, 2, 0, 0]
//
// Each term is named as in the term table, its values in the editor's order;
// { random = MAX } draws the term's values as the editor does for a Maximum.
// This file holds the design as data, writes it, and puts it into the model
// state; reading is done by the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/exercise_targets.h"
#include "model/factor_names.h"
#include "platform/text_dest.h"
#include "reports/exercise.h"

/// The values of one term: given one by one, or drawn up to a maximum.
struct TermValues {
  std::string term;             ///< the term's name in the term table
  std::vector<int16_t> values;  ///< the given values, in the term's order
  std::optional<int> random;    ///< draw every value with this Maximum instead
  int line = 0;                 ///< line of the file it came from (0: none)
};

struct DesignSettings {
  int16_t within = 0;
  int16_t between = 0;
  int16_t subjects = 3;
  std::vector<int16_t> levels;         ///< one per factor, within factors first
  std::optional<std::string> options;  ///< option words
  std::optional<int16_t> decimals;
  /// Values of every term, in term-table order once matched to the model.
  std::optional<std::vector<TermValues>> estimates;
  int estimates_line = 0;  ///< line of the estimates table in its file (0: none)
  /// The [targets] and [scores] tables: how a class set's exercises are drawn.
  ExerciseTargets targets;
  /// The names of the [names] table: factors, levels, score, unit, scenario
  /// (kestra make writes them; the interactive program keeps the letters).
  DesignNames names;
};

/// The design, the option words, the decimals and every term's values of
/// the current model state and settings.
DesignSettings CurrentDesignSpec(const Exercise& ex);

/// The design file the Teacher menu's G action writes in a run opened on the
/// design file `opened`: CurrentDesignSpec, with the opened file's names and
/// targets where they still fit the design the run holds now, so that the
/// written file reads back. The score, its unit, the scenario, alpha, the
/// random pattern, the range and the mean are kept as they are. A factor's
/// names go with its place: the r-th within (between) factor's names to the
/// r-th within (between) factor of the design now, whose letter may differ;
/// a place the design no longer has drops them, and labels for another
/// number of levels are dropped (the factor keeps its name, its levels are
/// numbered). A target is kept while the design has its effect. Names whose
/// data files would hold one column twice are dropped (the factors', then
/// all). Each part dropped adds a line to `dropped` saying what and why.
DesignSettings WrittenBackSpec(const Exercise& ex, const DesignSettings& opened,
                               std::vector<std::string>& dropped);

/// Writes settings as a design file (each term's values as an array, or as
/// { random = MAX }; then [names], [targets] and [scores] where given, as
/// basic TOML strings and numbers that read back to the same values).
void WriteDesignFile(TextDest& dest, const DesignSettings& settings);

/// Puts the design of settings (counts and levels; a missing level is 2) into
/// model, without building it.
void SetDesign(ModelState& model, const DesignSettings& settings);

/// Puts the design of settings into the exercise's model state (SetDesign)
/// and builds the model. The design must be one the model can
/// hold (the command line checks it first).
void BuildDesignModel(Exercise& ex, const DesignSettings& settings);

/// Whether the settings' design is the design the model state holds (counts and
/// every level).
bool DesignMatchesModel(const Exercise& ex, const DesignSettings& settings);

/// Sets Estimates from the settings' values, which must be in term-table order and
/// of the right counts (MatchEstimates of the command line makes them so);
/// terms to draw take one RandomInt(MAX + 1) per value, in term order, each
/// value being 2r - 2 - MAX, as in the estimate editor.
void LoadDesignEstimates(Exercise& ex, const DesignSettings& settings);
