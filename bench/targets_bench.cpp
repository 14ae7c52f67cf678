// Benchmarks of `kestra make` with chosen outcomes and scores, on a class
// set of 300 exercises of a W = 2, B = 1 design (levels 3, 4, 2; 5 subjects
// per group; N = 120), text files, one job: without targets, with a target
// for every effect and a range (goal: at most 10 times the time without
// targets, and under 2 s), and with a random pattern and a range. The draws'
// statistics come as counters of BM_DrawStatistics: the median and largest
// number of draws per exercise with targets, and with --pattern random the
// share of the 300 exercises in which each effect is significant (near one
// half).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "command/make_command.h"
#include "command/roster.h"
#include "command/student_seeds.h"
#include "command/target_words.h"
#include "data/compute_data.h"
#include "data/target_draw.h"
#include "data/usage_record.h"
#include "documents/design_file.h"
#include "driver/program_state.h"
#include "model/model_state.h"
#include "reports/exercise.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/random.h"

namespace {

const std::vector<std::string> kDesign = {"--within", "2",     "--between",  "1",
                                          "--levels", "3,4,2", "--subjects", "5"};
const char kEveryTerm[] = "A=sig,B=ns,AB=sig,C=ns,AC=sig,BC=ns,ABC=sig";

void MakeClassSet(benchmark::State& state, const std::vector<std::string>& more) {
  namespace fs = std::filesystem;
  std::string folder = (fs::temp_directory_path() / "kestra-targets-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::vector<std::string> args = kDesign;
  args.insert(args.end(),
              {"--count", "300", "--secret", "bench", "--jobs", "1", "--out", folder, "--force"});
  args.insert(args.end(), more.begin(), more.end());
  std::FILE* sink = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    if (RunMakeCommand(args, sink, sink, false) != 0) state.SkipWithError("make failed");
  }
  std::fclose(sink);
  std::error_code ec;
  fs::remove_all(folder, ec);
  state.SetItemsProcessed(state.iterations() * 300);
}

void BM_WithoutTargets(benchmark::State& state) { MakeClassSet(state, {}); }
BENCHMARK(BM_WithoutTargets)->Unit(benchmark::kMillisecond);

void BM_EveryTermAndRange(benchmark::State& state) {
  MakeClassSet(state, {"--targets", kEveryTerm, "--range", "200,2000"});
}
BENCHMARK(BM_EveryTermAndRange)->Unit(benchmark::kMillisecond);

void BM_RandomPatternAndRange(benchmark::State& state) {
  MakeClassSet(state, {"--pattern", "random", "--range", "200,2000"});
}
BENCHMARK(BM_RandomPatternAndRange)->Unit(benchmark::kMillisecond);

// The draws of the class set's 300 exercises, as kestra make draws them.
void BM_DrawStatistics(benchmark::State& state) {
  TheExercise() = Exercise{};
  Run.RecordOn = false;
  DesignSettings settings;
  settings.within = 2;
  settings.between = 1;
  settings.subjects = 5;
  settings.levels = {3, 4, 2};
  BuildDesignModel(TheExercise(), settings);
  ExerciseTargets every;
  every.terms.emplace();
  if (std::string why; !ParseTargetList(kEveryTerm, *every.terms, why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  every.range = ValueInterval{200, 2000};
  ExerciseTargets random;
  random.random_pattern = true;
  random.range = ValueInterval{200, 2000};
  ExerciseGoals every_goals, random_goals;
  if (!ResolveTargets(Model, every, 0, every_goals).empty() ||
      !ResolveTargets(Model, random, 0, random_goals).empty()) {
    state.SkipWithError("targets refused");
    return;
  }
  const std::vector<std::string> ids = NumberedIds(300);
  std::vector<int> draws;
  std::map<std::string, int> significant;
  for (auto _ : state) {
    draws.clear();
    significant.clear();
    for (const std::string& id : ids) {
      const auto seeds = DeriveStudentSeeds("bench", id);
      SetRandomSeeds(Seeds, seeds[0], seeds[1], seeds[2]);
      DrawRecordFileName(Seeds);
      const TargetDrawResult every_draw = DrawToTargets(Model, Seeds, every_goals);
      if (!every_draw.met) state.SkipWithError("targets not met");
      draws.push_back(every_draw.draws);
      SetRandomSeeds(Seeds, seeds[0], seeds[1], seeds[2]);
      DrawRecordFileName(Seeds);
      if (!DrawToTargets(Model, Seeds, random_goals).met || !ComputeData(Model, Run)) {
        state.SkipWithError("pattern not met");
      }
      std::stringstream listed(SignificantTerms(Model, random_goals.alpha));
      for (std::string term; listed >> term;) ++significant[term];
    }
  }
  std::sort(draws.begin(), draws.end());
  state.counters["median_draws"] = draws[draws.size() / 2];
  state.counters["most_draws"] = draws.back();
  for (int t = 2; t <= Model.NumFixedTerms; ++t) {
    const std::string& term = Model.TermName[static_cast<size_t>(t)];
    state.counters["share_" + term] = significant[term] / 300.0;
  }
}
BENCHMARK(BM_DrawStatistics)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
