// Writes the data files of one generated data set into a folder, for the
// tests that open them with R: data-long.csv, data-wide.csv, data.sav,
// anova.R, anova.csv and followup.csv.
//   write_sample_documents FOLDER W B S LEVELS... [--seeds A,B,C]
//                          [--decimals P] [--corrected] [--no-subject-effects]
//                          [--followup]
// The parameter values are drawn as in Student mode from the seeds (default
// 1,2,3); --no-subject-effects sets every subject parameter to 0, so that the
// error terms have no variation; --followup turns FOLLOWUP on (the R script
// then compares the follow-up tests with emmeans). Exit code 1 on a bad argument or a failure.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/compute_data.h"
#include "data/student_params.h"
#include "documents/anova_csv.h"
#include "documents/csv_data.h"
#include "documents/followup_csv.h"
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
               "[--decimals P] [--corrected] [--no-subject-effects] [--followup]\n");
  return 1;
}

bool WriteText(const Exercise& ex, const std::string& path,
               void (*writer)(const Exercise&, TextDest&)) {
  TextFile file;
  if (!file.Open(path, TextFile::Mode::kRewrite)) return false;
  writer(ex, file);
  return file.Close();
}

void WriteScript(const Exercise& ex, TextDest& dest) { WriteAnovaScript(ex, dest); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return Usage();
  Exercise ex;
  ex.run.TeacherMode = true;  // no usage record
  const std::string folder = argv[1];
  std::vector<int> numbers;
  int seeds[3] = {1, 2, 3};
  bool zero_subjects = false;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seeds" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%d,%d,%d", &seeds[0], &seeds[1], &seeds[2]) != 3) return Usage();
    } else if (arg == "--decimals" && i + 1 < argc) {
      ex.out.DecimalPlaces = static_cast<int16_t>(std::atoi(argv[++i]));
      ex.out.ValueDivisor = 1.0;
      for (int p = 0; p < ex.out.DecimalPlaces; ++p) ex.out.ValueDivisor *= 10.0;
      ex.out.SSDivisor = ex.out.ValueDivisor * ex.out.ValueDivisor;
    } else if (arg == "--corrected") {
      ex.run.Corrected = true;
    } else if (arg == "--followup") {
      ex.run.Followup = true;
    } else if (arg == "--no-subject-effects") {
      zero_subjects = true;
    } else {
      numbers.push_back(std::atoi(arg.c_str()));
    }
  }
  if (numbers.size() < 3) return Usage();
  const int W = numbers[0], B = numbers[1], S = numbers[2];
  if (W < 0 || B < 0 || S < 1 || numbers.size() != static_cast<size_t>(3 + W + B)) return Usage();
  ex.model.NumWithin = static_cast<int16_t>(W);
  ex.model.NumBetween = static_cast<int16_t>(B);
  ex.model.NumFactors = static_cast<int16_t>(W + B);
  ex.model.SubjectsPerGroup = static_cast<int16_t>(S);
  IntArAlloc(ex.model.Levels, W + B);
  for (int k = 1; k <= W + B; ++k)
    ex.model.Levels[k] = static_cast<int16_t>(numbers[2 + static_cast<size_t>(k)]);
  BuildModel(ex.model);
  SetRandomSeeds(ex.random, seeds[0], seeds[1], seeds[2]);
  ChooseRandomEstimates(ex.model, ex.random);
  if (zero_subjects) {
    const int first = ex.model.TermStart[ex.model.NumFixedTerms + 1];
    for (int j = first; j <= ex.model.NumObs; ++j) ex.model.Estimates[j] = 0;
  }
  if (!ComputeData(ex.model, ex.run)) {
    std::fprintf(stderr, "the data set does not fit 16 bits\n");
    return 1;
  }
  bool ok = WriteText(ex, folder + "/data-long.csv", WriteLongCsv) &&
            WriteText(ex, folder + "/data-wide.csv", WriteWideCsv) &&
            WriteText(ex, folder + "/anova.R", WriteScript) &&
            WriteText(ex, folder + "/anova.csv", WriteAnovaCsv) &&
            WriteText(ex, folder + "/followup.csv", WriteFollowupCsv);
  const std::string sav = WriteSavFile(ex, folder + "/data.sav");
  if (!sav.empty()) std::fprintf(stderr, "%s\n", sav.c_str());
  ok = ok && sav.empty();
  return ok ? 0 : 1;
}
