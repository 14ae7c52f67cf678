// The progress bar of a class set on standard error: exercises done of all,
// time elapsed and time remaining, redrawn in place on one line.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

/// The bar's line for done of total exercises after elapsed seconds, e.g.
/// "[##########..........]  150/300  elapsed 0:01  left 0:01" (no line end;
/// at most 79 characters). The time left is elapsed x (total - done) / done,
/// shown once an exercise is done.
std::string ProgressBarLine(int done, int total, double elapsed);

/// Draws the bar on a stream, at most every tenth of a second, and clears it
/// when done. A bar that is not shown (standard error is no terminal) does
/// nothing.
class ProgressBar {
 public:
  ProgressBar(std::FILE* stream, bool shown, int total);
  ~ProgressBar() { Clear(); }
  void Update(int done);
  /// Blanks the bar's line and puts the cursor back at its start.
  void Clear();

 private:
  std::FILE* stream_;
  bool shown_;
  bool drawn_ = false;
  int total_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_;
};
