// The [targets] and [scores] tables of a design file, read with toml++.
#pragma once

#include <toml++/toml.h>

#include <string>

#include "data/exercise_targets.h"

/// An error of one of the tables: its line and text.
struct TargetTableError {
  int line = 0;
  std::string text;
};

/// The [targets] table: alpha, pattern = "random", and per term a word
/// (significant, sig, not significant, ns, any) or { p = [lo, hi] } or
/// { partial_eta2 = [lo, hi] }. False and error otherwise.
bool ReadTargetsTable(const toml::table& table, ExerciseTargets& targets, TargetTableError& error);

/// The [scores] table: range = [min, max] and mean = [lo, hi] (numbers in
/// printed units). False and error otherwise.
bool ReadScoresTable(const toml::table& table, ExerciseTargets& targets, TargetTableError& error);
