// One exercise as a value: what one data set needs and every report and
// document reads. The front ends own exercises (the interactive program
// one, each `kestra make` worker one per exercise) and pass them down; a
// report or document takes `const Exercise&`, model/ and data/ take the
// parts they read.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/followup_tests.h"
#include "model/factor_names.h"
#include "model/model_state.h"
#include "platform/text_dest.h"
#include "reports/anova_rows.h"
#include "reports/cell_mean_rows.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/random.h"

struct Exercise;

/// A report of an exercise: writes its text on dest; paged for the screen
/// copy.
using ExerciseReport = void (*)(const Exercise& ex, TextDest& dest, bool paged);

struct Exercise {
  ModelState model;    ///< the design, the built model, the estimates, the data set
  RunSettings run;     ///< the option words and the mode
  OutputSettings out;  ///< decimals, divisors, the report format
  RandomState random;  ///< the exercise's own random source
  /// The names its design gives (a design file's [names], set by kestra
  /// make); none in the interactive program, whose files keep the letters.
  DesignNames names;

  /// The cell means of the data set, computed at the first call after the
  /// data set changed (model.data_version) and kept for the next documents.
  const CellMeanRows& CellMeans() const;
  /// The ANOVA rows of the data set, corrected or not, kept in the same way.
  const std::vector<AnovaRow>& Anova(bool corrected) const;
  /// The follow-up tests of the data set in the units of its printed scores,
  /// kept in the same way (and formed anew when the decimals change).
  const std::vector<FollowupRow>& Followup() const;

 private:
  // The rows computed once per data set: a document of an exercise renders
  // them, and a class set writes several documents of each.
  struct RowCache {
    uint64_t version = 0;  ///< model.data_version the rows below belong to
    std::optional<CellMeanRows> cell_means;
    std::optional<std::vector<AnovaRow>> anova[2];  ///< uncorrected, corrected
    std::optional<std::vector<FollowupRow>> followup;
    double followup_divisor = 0.0;  ///< the out.ValueDivisor they were formed with
  };
  mutable RowCache rows_;
  void Validate() const;
};
