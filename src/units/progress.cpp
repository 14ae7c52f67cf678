#include "units/progress.h"

namespace {

class SilentProgress final : public ProgressReporter {
 public:
  void Begin(ProgressTask, int32_t) override {}
  void Step(int32_t) override {}
  void End() override {}
};

SilentProgress silent;
// Each thread has its own; a class-set worker's is silent.
thread_local ProgressReporter* current = &silent;

}  // namespace

ProgressReporter& Progress() { return *current; }

void SetProgressReporter(ProgressReporter* reporter) {
  current = reporter != nullptr ? reporter : &silent;
}
