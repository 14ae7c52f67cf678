// Time and memory of one Student-mode data set on the largest designs: the
// model build (sizes, term table, the N x N matrix), the random parameters
// with every term's sum of squares, and the data computation. Each is
// compared with one plain pass over a buffer of the matrix's size, written
// and then read, measured in the same run: the counter "ratio" is the whole
// data set's time over that pass's time.
//
// Two shapes at N of about 1000, 8000 and 32767:
//   one_factor:   one within factor of N / 3 levels, S = 3 (few, wide terms);
//   eight_factor: four within and four between factors of 2 levels (272
//                 narrow terms), S = 4, 31, 127.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "data/compute_data.h"
#include "data/student_params.h"
#include "model/model_state.h"
#include "model/term_table.h"
#include "platform/program_exit.h"
#include "platform/scripted_console.h"
#include "settings/run_settings.h"
#include "units/random.h"
#include "units/umalloc.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

/// Starts a new peak: Linux resets the resident-set high-water mark, which
/// ru_maxrss reports, when "5" is written to clear_refs. Elsewhere the peak
/// stays that of the whole run.
void ResetPeak() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w"); f != nullptr) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

void SetDesign(int16_t W, int16_t B, int16_t S, const std::vector<int16_t>& levels) {
  Model.NumWithin = W;
  Model.NumBetween = B;
  Model.NumFactors = static_cast<int16_t>(W + B);
  Model.SubjectsPerGroup = S;
  IntArAlloc(Model.Levels, static_cast<int32_t>(levels.size()));
  for (size_t k = 0; k < levels.size(); ++k) Model.Levels[static_cast<int64_t>(k + 1)] = levels[k];
}

/// One plain pass over a fresh buffer of n x (n + 1) 16-bit entries, taken
/// the way the matrix's block is: every entry written, then every entry read.
double PlainPass(int32_t n) {
  const size_t count = static_cast<size_t>(n) * (static_cast<size_t>(n) + 1);
  const auto t0 = Clock::now();
  std::unique_ptr<int16_t[]> buffer(new (std::nothrow) int16_t[count]);
  if (buffer == nullptr) return 0.0;
  int16_t* p = buffer.get();
  std::fill_n(p, count, int16_t{1});
  benchmark::ClobberMemory();
  // Eight partial sums, as CodeDot forms them, so that the read runs at the
  // speed of vector code.
  int64_t part[8] = {};
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    for (size_t k = 0; k < 8; ++k) part[k] += p[i + k];
  }
  for (; i < count; ++i) part[0] += p[i];
  int64_t sum = 0;
  for (int64_t x : part) sum += x;
  benchmark::DoNotOptimize(sum);
  buffer.reset();
  return Seconds(t0, Clock::now());
}

void DataSet(benchmark::State& state, int16_t W, int16_t B, int16_t S,
             const std::vector<int16_t>& levels) {
  ScriptedConsole console;
  SetConsole(&console);
  InitModelState();
  InitRunSettings();
  Run.RecordOn = false;
  ResetPeak();
  double build = 0, estimates = 0, data = 0, pass = 0;
  for (auto _ : state) {
    console.Screen().Clear();
    SetDesign(W, B, S, levels);
    SetRandomSeeds(1234, 5678, 9012);
    const auto t0 = Clock::now();
    try {
      BuildModel();
    } catch (const ProgramExit&) {
      state.SkipWithError("the model build halted");
      break;
    }
    const auto t1 = Clock::now();
    ChooseRandomEstimates();
    const auto t2 = Clock::now();
    const bool ok = ComputeData();
    const auto t3 = Clock::now();
    if (!ok) {
      state.SkipWithError("the data set does not fit in 16 bits");
      break;
    }
    build += Seconds(t0, t1);
    estimates += Seconds(t1, t2);
    data += Seconds(t2, t3);
    state.SetIterationTime(Seconds(t0, t3));
    const int32_t n = Model.NumObs;
    InitModelState();  // the matrix is released before the plain pass takes its buffer
    pass += PlainPass(n);
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["N"] = static_cast<double>(ObservationCount(W, B, S, levels.data() - 1));
  state.counters["build_ms"] = 1000 * build / runs;
  state.counters["estimates_ms"] = 1000 * estimates / runs;
  state.counters["data_ms"] = 1000 * data / runs;
  state.counters["pass_ms"] = 1000 * pass / runs;
  state.counters["ratio"] = (build + estimates + data) / pass;
  state.counters["peak_MB"] = PeakMegabytes();
  InitModelState();
  SetConsole(nullptr);
}

void OneFactor(benchmark::State& state) {
  const auto levels = static_cast<int16_t>(state.range(0));
  DataSet(state, 1, 0, 3, {levels});
}

void EightFactor(benchmark::State& state) {
  const auto S = static_cast<int16_t>(state.range(0));
  DataSet(state, 4, 4, S, std::vector<int16_t>(8, 2));
}

}  // namespace

// peak_MB: the largest resident set during one benchmark (the data set or the
// plain pass, never both at once).
BENCHMARK(OneFactor)
    ->Arg(333)
    ->Arg(2667)
    ->Arg(10922)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(EightFactor)
    ->Arg(4)
    ->Arg(31)
    ->Arg(127)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
