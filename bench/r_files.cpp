// Writes the Student data set of the N = 4096 benchmark design (eight 2-level
// factors, four within and four between, 16 subjects per group; seeds 1234,
// 5678, 9012) as the long CSV and the R script that fits it with aov and its
// error strata, into the folder given, so that R's time for the same
// analysis can be set beside the benchmark's (bench/compare_r.sh).
#include <cstdio>
#include <string>

#include "data/compute_data.h"
#include "data/student_params.h"
#include "documents/csv_data.h"
#include "documents/r_script.h"
#include "driver/program_state.h"
#include "model/model_state.h"
#include "model/term_table.h"
#include "platform/scripted_console.h"
#include "platform/text_dest.h"
#include "reports/exercise.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/random.h"
#include "units/umalloc.h"

// The benchmarks drive the interactive program's exercise by its parts.
namespace {
ModelState& Model = TheExercise().model;
RunSettings& Run = TheExercise().run;
RandomState& Seeds = TheExercise().random;
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: r_files FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  ScriptedConsole console;
  SetConsole(&console);
  TheExercise() = Exercise{};
  Run.RecordOn = false;
  Model.NumWithin = 4;
  Model.NumBetween = 4;
  Model.NumFactors = 8;
  Model.SubjectsPerGroup = 16;
  IntArAlloc(Model.Levels, 8);
  for (int k = 1; k <= 8; ++k) Model.Levels[k] = 2;
  BuildModel(Model);
  SetRandomSeeds(Seeds, 1234, 5678, 9012);
  ChooseRandomEstimates(Model, Seeds);
  if (!ComputeData(Model, Run)) return 1;
  TextFile csv, script;
  if (!csv.Open(folder + "/" + kLongCsvName, TextFile::Mode::kRewrite)) return 1;
  WriteLongCsv(TheExercise(), csv);
  if (!script.Open(folder + "/anova.R", TextFile::Mode::kRewrite)) return 1;
  WriteAnovaScript(TheExercise(), script);
  return csv.Close() && script.Close() ? 0 : 1;
}
