#include "screen/progress_lines.h"

#include "platform/console.h"

void ConsoleProgressLines::Begin(ProgressTask task, int32_t) {
  task_ = task;
  if (task == ProgressTask::kModel) {
    Con().LineEnd();
    Con().Write("Computing model ..");
  } else {
    Con().Write("Computing data ..");
  }
}

void ConsoleProgressLines::Step(int32_t done) {
  if (task_ == ProgressTask::kModel || done % 5 == 0) Con().Write(".");
}

// The finished line is shown at once: the work may take less than the time
// between two paints, and the line is part of the screen all the same.
void ConsoleProgressLines::End() {
  if (task_ == ProgressTask::kModel) Con().LineEnd();
  Con().Present();
}

ConsoleProgressLines& ProgressLines() {
  static ConsoleProgressLines lines;
  return lines;
}
