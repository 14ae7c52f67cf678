// The progress lines of the interactive program: the model build shows
// "Computing model .." and one dot for each of its four steps on a line of its
// own; the data computation shows "Computing data .." and a dot after every
// fifth observation, and leaves its line open for what follows.
#pragma once

#include "units/progress.h"

class ConsoleProgressLines final : public ProgressReporter {
 public:
  void Begin(ProgressTask task, int32_t total) override;
  void Step(int32_t done) override;
  void End() override;

 private:
  ProgressTask task_ = ProgressTask::kModel;
};

/// The one reporter that writes the progress lines on the console.
ConsoleProgressLines& ProgressLines();
