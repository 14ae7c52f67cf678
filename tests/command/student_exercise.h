// The Student exercise that `kestra make` makes of a design from three seeds,
// made again in the interactive exercise for a test to compare make's files
// with (make keeps its own exercises to itself).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/compute_data.h"
#include "data/student_params.h"
#include "data/usage_record.h"
#include "reports/report_fixture.h"
#include "test_support.h"

/// With the settings the caller has set: builds the design, sets the seeds,
/// draws the record file's name first as Student mode does before its first
/// data set, then the random values, and computes the data set. Returns
/// whether the data set was accepted.
inline bool MakeStudentExercise(int16_t W, int16_t B, int16_t S,
                                const std::vector<int16_t>& levels,
                                const std::array<int, 3>& seeds) {
  BuildReportDesign(W, B, S, levels);
  SetRandomSeeds(Seeds, seeds[0], seeds[1], seeds[2]);
  DrawRecordFileName(Seeds);
  ChooseRandomEstimates(Model, Seeds);
  return ComputeData(Model, ::Run);
}
