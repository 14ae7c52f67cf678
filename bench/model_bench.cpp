// Time and memory of the program's computations on the largest designs, each
// beside a plain matrix-product implementation of the same computation in the
// same run: every row of the decomposition matrix formed whole and multiplied
// by the parameter values, term by term (the rows one at a time, so that the
// reference itself fits in memory). The counter "ratio" is the reference's
// time over the program's.
//
//   NextScreen: Ctrl-Q at the levels dialog to the next screen: the model
//     build and the Teacher editor's first page (Teacher), or the build, the
//     random values and the data computation (Student). Also one write and
//     one read pass over an N x N 16-bit buffer, the size of the matrix that
//     is no longer held ("pass_ratio": the program's time over that pass's).
//   PageFlip: the editor turning its pages (N and P) at N = 32512; the
//     reference is the old redraw's walk: every term's sum of squares from
//     the rows.
//   StudentSolution: a Student data set of N = 4096 made and its problem and
//     whole solution saved to a file, as the Student menu's save does; the
//     reference makes the data set by the matrix product and writes the same
//     file (the two files must be equal). write_ms is the writing alone.
//     bench/compare_r.sh times R's aov with its error strata on the same
//     data set.
//
// peak_MB: the largest resident set while the program's computation ran
// (Linux resets the high-water mark when "5" is written to clear_refs; it is
// read back with getrusage).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench_support.h"
#include "data/compute_data.h"
#include "data/student_params.h"
#include "driver/estimate_editor.h"
#include "driver/program_state.h"
#include "model/decomp_matrix.h"
#include "model/model_state.h"
#include "model/term_table.h"
#include "platform/error.h"
#include "platform/scripted_console.h"
#include "platform/text_dest.h"
#include "reports/exercise.h"
#include "reports/report_switches.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/random.h"
#include "units/umalloc.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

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

struct Design {
  int16_t W, B, S;
  std::vector<int16_t> levels;
};

const Design kEightFactor{4, 4, 127, std::vector<int16_t>(8, 2)};   // N = 32512, 272 terms
const Design kOneFactor{1, 0, 3, {10922}};                          // N = 32766, 4 terms
const Design kElevenFactor{7, 4, 15, std::vector<int16_t>(11, 2)};  // N = 30720, 2176 terms
const Design kMidSize{4, 4, 16, std::vector<int16_t>(8, 2)};        // N = 4096, 272 terms

const Design& DesignOf(int64_t which) {
  switch (which) {
    case 0:
      return kEightFactor;
    case 1:
      return kOneFactor;
    default:
      return kElevenFactor;
  }
}

/// A fresh run: a scripted console with the keys, settings at their start.
struct Session {
  explicit Session(const std::string& keys = {}) : console(keys) {
    SetConsole(&console);
    TheExercise() = Exercise{};
    Run.RecordOn = false;
  }
  ~Session() {
    Model = ModelState{};
    SetConsole(nullptr);
  }
  ScriptedConsole console;
};

bool Build(const Design& d) {
  Model.NumWithin = d.W;
  Model.NumBetween = d.B;
  Model.NumFactors = static_cast<int16_t>(d.W + d.B);
  Model.SubjectsPerGroup = d.S;
  IntArAlloc(Model.Levels, static_cast<int32_t>(d.levels.size()));
  for (size_t k = 0; k < d.levels.size(); ++k) {
    Model.Levels[static_cast<int64_t>(k + 1)] = d.levels[k];
  }
  try {
    BuildModel(Model);
  } catch (const Error&) {
    return false;
  }
  return true;
}

// The reference: each row formed whole, each term's component the row's
// codes over the term's columns times the values; every TermSS, and with
// store the scores, TermSS[0] and every component, put where the reports
// read it (each component into its term's effect table at the observation's
// levels), so that the reports show the reference's data set.
void MatrixProduct(bool store) {
  const int32_t N = Model.NumObs;
  const int T = Model.NumTerms;
  std::vector<int16_t> row(static_cast<size_t>(N) + 1);
  std::vector<double> ss(static_cast<size_t>(T) + 1, 0.0);
  if (store) {
    Model.DataEffects.assign(static_cast<size_t>(T) + 1, {});
    for (int t = 1; t <= T; ++t) {
      Model.DataEffects[static_cast<size_t>(t)].assign(
          static_cast<size_t>(Model.TermCodes[static_cast<size_t>(t)].table_size), 0);
    }
  }
  for (int32_t obs = 1; obs <= N; ++obs) {
    FormDecompRow(Model, obs, row.data());
    int32_t digit[kMaxFactors + 1] = {};
    for (int p = 0, rest = obs - 1; p <= Model.NumFactors; ++p) {
      digit[p] = rest % ObservationRadix(Model, p);
      rest /= ObservationRadix(Model, p);
    }
    int64_t score = 0;
    for (int t = 1; t <= T; ++t) {
      int32_t c = 0;
      const int32_t start = Model.TermStart[t];
      for (int32_t j = start; j < start + Model.TermDf[t]; ++j) {
        c += int32_t{row[static_cast<size_t>(j)]} * Model.Estimates[j];
      }
      ss[static_cast<size_t>(t)] += static_cast<double>(c) * c;
      score += c;
      if (store) {
        const auto& stride = Model.TermCodes[static_cast<size_t>(t)].digit_stride;
        int64_t index = 0;
        for (int p = 0; p <= Model.NumFactors; ++p)
          index += int64_t{digit[p]} * stride[static_cast<size_t>(p)];
        Model.DataEffects[static_cast<size_t>(t)][static_cast<size_t>(index)] = c;
      }
    }
    ss[0] += static_cast<double>(score) * static_cast<double>(score);
    if (store) Model.Scores[obs] = static_cast<int16_t>(score);
  }
  for (int t = store ? 0 : 1; t <= T; ++t) Model.TermSS[t] = ss[static_cast<size_t>(t)];
}

/// One write and one read pass over a fresh buffer of n x (n + 1) 16-bit
/// entries, as a matrix held row by row would take.
double PlainPass(int32_t n) {
  const size_t count = static_cast<size_t>(n) * (static_cast<size_t>(n) + 1);
  const auto t0 = Clock::now();
  std::unique_ptr<int16_t[]> buffer(new (std::nothrow) int16_t[count]);
  if (buffer == nullptr) return 0.0;
  int16_t* p = buffer.get();
  std::fill_n(p, count, int16_t{1});
  benchmark::ClobberMemory();
  int64_t part[8] = {};
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    for (size_t k = 0; k < 8; ++k) part[k] += p[i + k];
  }
  for (; i < count; ++i) part[0] += p[i];
  int64_t sum = 0;
  for (int64_t x : part) sum += x;
  benchmark::DoNotOptimize(sum);
  return Seconds(t0, Clock::now());
}

void Report(benchmark::State& state, int32_t n, double program, double reference, double peak) {
  const auto runs = static_cast<double>(state.iterations());
  state.counters["N"] = n;
  state.counters["program_ms"] = 1000 * program / runs;
  state.counters["matrix_ms"] = 1000 * reference / runs;
  state.counters["ratio"] = reference / program;
  state.counters["peak_MB"] = peak;
}

// Ctrl-Q at the levels dialog to the next screen; range(0) the design,
// range(1) 1 for Teacher (to the editor's first page), 0 for Student.
void NextScreen(benchmark::State& state) {
  const Design& d = DesignOf(state.range(0));
  const bool teacher = state.range(1) == 1;
  double program = 0, reference = 0, pass = 0, peak = 0, build = 0;
  int32_t n = 0;
  for (auto _ : state) {
    {
      Session session(teacher ? "\x11" : "");
      ResetPeak();
      const auto t0 = Clock::now();
      if (!Build(d)) {
        state.SkipWithError("the model build halted");
        return;
      }
      build += Seconds(t0, Clock::now());
      if (teacher) {
        EstimateEditor();  // page 1, then Ctrl-Q
      } else {
        SetRandomSeeds(Seeds, 1234, 5678, 9012);
        ChooseRandomEstimates(Model, Seeds);
        if (!ComputeData(Model, Run)) {
          state.SkipWithError("the data set does not fit");
          return;
        }
      }
      const auto t1 = Clock::now();
      peak = std::max(peak, PeakMegabytes());
      n = Model.NumObs;
      // The same by the matrix product: Teacher's first page needs every
      // sum of squares (the old redraw formed them all), Student's the whole
      // data decomposition.
      MatrixProduct(!teacher);
      const auto t2 = Clock::now();
      program += Seconds(t0, t1);
      reference += Seconds(t1, t2);
      state.SetIterationTime(Seconds(t0, t1));
    }
    pass += PlainPass(n);
  }
  Report(state, n, program, reference, peak);
  state.counters["build_ms"] = 1000 * build / static_cast<double>(state.iterations());
  state.counters["NxN_pass_ms"] = 1000 * pass / static_cast<double>(state.iterations());
  state.counters["pass_ratio"] = program / pass;
}

// The editor's pages turned forward to the last and back to the first at
// N = 32512 (28 pages): the time per page drawn.
void PageFlip(benchmark::State& state) {
  constexpr int kPages = 28;
  const std::string flips = std::string(kPages - 1, 'N') + std::string(kPages - 1, 'P');
  double program = 0, reference = 0, peak = 0;
  int32_t n = 0;
  for (auto _ : state) {
    Session session(flips + "\x11");
    if (!Build(kEightFactor)) {
      state.SkipWithError("the model build halted");
      return;
    }
    SetRandomSeeds(Seeds, 1234, 5678, 9012);
    ChooseRandomEstimates(Model, Seeds);
    ResetPeak();
    const auto t0 = Clock::now();
    EstimateEditor();  // page 1, the flips, Ctrl-Q
    const auto t1 = Clock::now();
    peak = std::max(peak, PeakMegabytes());
    MatrixProduct(false);  // one redraw's sums of squares, the old way
    const auto t2 = Clock::now();
    n = Model.NumObs;
    const double draws = 1 + static_cast<double>(flips.size());
    program += Seconds(t0, t1) / draws;
    reference += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1) / draws);
  }
  Report(state, n, program, reference, peak);
}

std::string FileText(const std::string& name) {
  std::string text;
  if (std::FILE* f = std::fopen(name.c_str(), "rb"); f != nullptr) {
    char buf[65536];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
    std::fclose(f);
  }
  return text;
}

double WriteStudentFile(const std::string& name) {
  const auto t0 = Clock::now();
  TextFile file;
  if (!file.Open(name, TextFile::Mode::kRewrite)) return -1;
  file.WriteLn("**************** PROBLEM: ****************");
  WriteProblem(TheExercise(), file, false);
  file.LineEnd();
  file.WriteLn("**************** SOLUTION: ****************");
  WriteSolution(TheExercise(), file, false);
  if (!file.Close()) return -1;
  return Seconds(t0, Clock::now());
}

// A Student data set of N = 4096 (eight 2-level factors, 16 subjects) made
// and saved with its whole solution (the decomposition included).
void StudentSolution(benchmark::State& state) {
  const std::string name = "/tmp/kestra_bench_solution.txt";
  double program = 0, reference = 0, peak = 0, file_bytes = 0, writing = 0;
  int32_t n = 0;
  for (auto _ : state) {
    Session session;
    // Each run saves to new files, as a first save does: replacing the
    // files the run before has just written would time the disk taking those
    // copies (ext4 starts writing out a file replaced by truncation when it
    // is closed, and the next truncation waits for it), not the program.
    std::remove(name.c_str());
    std::remove((name + ".ref").c_str());
    ResetPeak();
    const auto t0 = Clock::now();
    if (!Build(kMidSize)) {
      state.SkipWithError("the model build halted");
      return;
    }
    SetRandomSeeds(Seeds, 1234, 5678, 9012);
    ChooseRandomEstimates(Model, Seeds);
    if (!ComputeData(Model, Run)) {
      state.SkipWithError("the data set does not fit");
      return;
    }
    const double write = WriteStudentFile(name);
    const auto t1 = Clock::now();
    peak = std::max(peak, PeakMegabytes());
    if (std::FILE* f = std::fopen(name.c_str(), "rb"); f != nullptr) {
      std::fseek(f, 0, SEEK_END);
      file_bytes = static_cast<double>(std::ftell(f));
      std::fclose(f);
    }
    // The same file from a data set made by the matrix product.
    const auto t2 = Clock::now();
    if (!Build(kMidSize)) return;
    SetRandomSeeds(Seeds, 1234, 5678, 9012);
    ChooseRandomEstimates(Model, Seeds);
    MatrixProduct(true);
    Model.DataReady = true;
    const double write_again = WriteStudentFile(name + ".ref");
    const auto t3 = Clock::now();
    if (write < 0 || write_again < 0) {
      state.SkipWithError("the file could not be written");
      return;
    }
    if (FileText(name) != FileText(name + ".ref")) {
      state.SkipWithError("the two files differ");
      return;
    }
    n = Model.NumObs;
    writing += write;
    program += Seconds(t0, t1);
    reference += Seconds(t2, t3);
    state.SetIterationTime(Seconds(t0, t1));
  }
  Report(state, n, program, reference, peak);
  state.counters["file_MB"] = file_bytes / (1024.0 * 1024.0);
  // The part of program_ms that writes the file (the reports' text).
  state.counters["write_ms"] = 1000 * writing / static_cast<double>(state.iterations());
  std::remove(name.c_str());
  std::remove((name + ".ref").c_str());
}

}  // namespace

// range(0): 0 eight factors (W = 4, B = 4, S = 127), 1 one factor of 10922
// levels (S = 3), 2 eleven factors (W = 7, B = 4, S = 15); range(1): Teacher.
BENCHMARK(NextScreen)
    ->ArgNames({"design", "teacher"})
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(PageFlip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(StudentSolution)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
