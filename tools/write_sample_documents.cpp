// Writes the data files of one generated data set into a folder, for the
// tests that open them with R: data-long.csv, data-wide.csv, data.sav,
// anova.R and anova.csv.
//   write_sample_documents FOLDER W B S LEVELS... [--seeds A,B,C]
//                          [--decimals P] [--corrected] [--no-subject-effects]
// The parameter values are drawn as in Student mode from the seeds (default
// 1,2,3); --no-subject-effects sets every subject parameter to 0, so that the
// error terms have no variation. Exit code 1 on a bad argument or a failure.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/compute_data.h"
#include "data/student_params.h"
#include "documents/anova_csv.h"
#include "documents/csv_data.h"
#include "documents/r_script.h"
#include "documents/sav_file.h"
#include "model/model_state.h"
#include "model/term_table.h"
#include "platform/text_dest.h"
#include "reports/exercise.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/random.h"
#include "units/umalloc.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: write_sample_documents FOLDER W B S LEVELS... [--seeds A,B,C] "
               "[--decimals P] [--corrected] [--no-subject-effects]\n");
  return 1;
}

bool WriteText(const std::string& path, void (*writer)(const Exercise&, TextDest&)) {
  TextFile file;
  if (!file.Open(path, TextFile::Mode::kRewrite)) return false;
  writer(ThreadExercise, file);
  return file.Close();
}

void WriteScript(const Exercise& ex, TextDest& dest) { WriteAnovaScript(ex, dest); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return Usage();
  InitRunSettings();
  InitOutputSettings();
  InitModelState();
  Run.TeacherMode = true;  // no usage record
  const std::string folder = argv[1];
  std::vector<int> numbers;
  int seeds[3] = {1, 2, 3};
  bool zero_subjects = false;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seeds" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%d,%d,%d", &seeds[0], &seeds[1], &seeds[2]) != 3) return Usage();
    } else if (arg == "--decimals" && i + 1 < argc) {
      Out.DecimalPlaces = static_cast<int16_t>(std::atoi(argv[++i]));
      Out.ValueDivisor = 1.0;
      for (int p = 0; p < Out.DecimalPlaces; ++p) Out.ValueDivisor *= 10.0;
      Out.SSDivisor = Out.ValueDivisor * Out.ValueDivisor;
    } else if (arg == "--corrected") {
      Run.Corrected = true;
    } else if (arg == "--no-subject-effects") {
      zero_subjects = true;
    } else {
      numbers.push_back(std::atoi(arg.c_str()));
    }
  }
  if (numbers.size() < 3) return Usage();
  const int W = numbers[0], B = numbers[1], S = numbers[2];
  if (W < 0 || B < 0 || S < 1 || numbers.size() != static_cast<size_t>(3 + W + B)) return Usage();
  Model.NumWithin = static_cast<int16_t>(W);
  Model.NumBetween = static_cast<int16_t>(B);
  Model.NumFactors = static_cast<int16_t>(W + B);
  Model.SubjectsPerGroup = static_cast<int16_t>(S);
  IntArAlloc(Model.Levels, W + B);
  for (int k = 1; k <= W + B; ++k)
    Model.Levels[k] = static_cast<int16_t>(numbers[2 + static_cast<size_t>(k)]);
  BuildModel(Model);
  SetRandomSeeds(Seeds, seeds[0], seeds[1], seeds[2]);
  ChooseRandomEstimates(Model, Seeds);
  if (zero_subjects) {
    const int first = Model.TermStart[Model.NumFixedTerms + 1];
    for (int j = first; j <= Model.NumObs; ++j) Model.Estimates[j] = 0;
  }
  if (!ComputeData(Model, Run)) {
    std::fprintf(stderr, "the data set does not fit 16 bits\n");
    return 1;
  }
  bool ok = WriteText(folder + "/data-long.csv", WriteLongCsv) &&
            WriteText(folder + "/data-wide.csv", WriteWideCsv) &&
            WriteText(folder + "/anova.R", WriteScript) &&
            WriteText(folder + "/anova.csv", WriteAnovaCsv);
  const std::string sav = WriteSavFile(ThreadExercise, folder + "/data.sav");
  if (!sav.empty()) std::fprintf(stderr, "%s\n", sav.c_str());
  ok = ok && sav.empty();
  return ok ? 0 : 1;
}
