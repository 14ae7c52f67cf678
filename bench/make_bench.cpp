// Benchmarks of `kestra make`: a class set of 300 exercises of a design of
// N = 100 (A within at 5 levels, B between at 4, 5 subjects per group), with
// its 600 files and index.csv written to a temporary folder, and the same
// exercises' texts alone, without the files. The goal is well under a second
// for the class set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "command/make_command.h"
#include "command/student_seeds.h"
#include "data/compute_data.h"
#include "data/student_params.h"
#include "data/usage_record.h"
#include "documents/design_file.h"
#include "documents/student_sections.h"
#include "driver/program_state.h"
#include "platform/text_dest.h"
#include "reports/exercise.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/random.h"

namespace {

const std::vector<std::string> kDesign = {"--within", "1",   "--between",  "1",
                                          "--levels", "5,4", "--subjects", "5"};

void BM_ClassSetOf300(benchmark::State& state) {
  namespace fs = std::filesystem;
  std::string folder = (fs::temp_directory_path() / "kestra-make-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::vector<std::string> args = kDesign;
  args.insert(args.end(), {"--count", "300", "--secret", "bench", "--out", folder, "--force"});
  std::FILE* sink = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    if (RunMakeCommand(args, sink, sink, false) != 0) state.SkipWithError("make failed");
  }
  std::fclose(sink);
  std::error_code ec;
  fs::remove_all(folder, ec);
  state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_ClassSetOf300)->Unit(benchmark::kMillisecond);

// The 300 data sets and their problem and key texts, in memory.
void BM_ExerciseTextsOf300(benchmark::State& state) {
  TheExercise() = Exercise{};
  Run.RecordOn = false;
  DesignSettings settings;
  settings.within = 1;
  settings.between = 1;
  settings.subjects = 5;
  settings.levels = {5, 4};
  BuildDesignModel(TheExercise(), settings);
  size_t bytes = 0;
  for (auto _ : state) {
    for (int i = 1; i <= 300; ++i) {
      const auto seeds = DeriveStudentSeeds("bench", std::to_string(i));
      SetRandomSeeds(Seeds, seeds[0], seeds[1], seeds[2]);
      DrawRecordFileName(Seeds);
      ChooseRandomEstimates(Model, Seeds);
      ComputeData(Model, Run);
      StringDest text("\r\n");
      WriteProblemSection(TheExercise(), text);
      WriteSolutionSection(TheExercise(), text);
      bytes += text.Text().size();
    }
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_ExerciseTextsOf300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
