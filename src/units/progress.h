// Progress of the long computations (the model build, the data computation)
// as an interface: the computation says that a task starts, how far it has
// come and that it is done, and the front end decides what the user sees.
// The interactive program shows its progress lines ("Computing model ....",
// "Computing data .." and its dots); the command line shows nothing for a
// single exercise and draws its own bar for a class. Without a reporter
// installed, progress is silent.
#pragma once

#include <cstdint>

enum class ProgressTask {
  kModel,  ///< the model build: 4 steps
  kData,   ///< the data computation: one step per observation
};

class ProgressReporter {
 public:
  virtual ~ProgressReporter() = default;
  /// A task of total steps begins.
  virtual void Begin(ProgressTask task, int32_t total) = 0;
  /// Steps 1..done of the current task are finished (done grows by one).
  virtual void Step(int32_t done) = 0;
  /// The current task is finished (also when it ends refused).
  virtual void End() = 0;
};

/// The reporter of the run (a silent one unless one is installed).
ProgressReporter& Progress();
/// Installs the reporter of the run (not owned); nullptr makes it silent.
void SetProgressReporter(ProgressReporter* reporter);

/// Installs a reporter (nullptr: silent) for the lifetime of the object and
/// then puts back the one it replaced.
class ScopedProgressReporter {
 public:
  explicit ScopedProgressReporter(ProgressReporter* reporter) : previous_(&Progress()) {
    SetProgressReporter(reporter);
  }
  ~ScopedProgressReporter() { SetProgressReporter(previous_); }
  ScopedProgressReporter(const ScopedProgressReporter&) = delete;
  ScopedProgressReporter& operator=(const ScopedProgressReporter&) = delete;

 private:
  ProgressReporter* previous_;
};
