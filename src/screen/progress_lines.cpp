#include "screen/progress_lines.h"

#include "platform/console.h"

// The line and every dot of the model build are shown as soon as they are
// written: each step of the build may take seconds with nothing written, and
// a line still waiting for its frame would leave the screen frozen. The dots
// of the data computation come often enough for the console's own frames.
void ConsoleProgressLines::Begin(ProgressTask task, int32_t) {
  task_ = task;
  if (task == ProgressTask::kModel) {
    Con().LineEnd();
    Con().Write("Computing model ..");
  } else {
    Con().Write("Computing data ..");
  }
  Con().Present();
}

void ConsoleProgressLines::Step(int32_t done) {
  if (task_ == ProgressTask::kModel) {
    Con().Write(".");
    Con().Present();
  } else if (done % 5 == 0) {
    Con().Write(".");
  }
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
