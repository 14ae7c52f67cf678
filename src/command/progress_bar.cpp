/*
 * Formats progress as one line of text and redraws it in place on a stream. Update drops calls
 * that come too soon after the last drawing and records that a line is showing; Clear, which the
 * destructor also calls, erases only such a line. Elapsed time counts from the constructor.
 */
#include "command/progress_bar.h"

#include <cmath>

namespace {

constexpr int kBarWidth = 30;

std::string Clock(double seconds) {
  // Rounding before the split turns 59.6 into 1:00, not 0:60.
  const long whole = std::lround(std::max(0.0, seconds));
  const long minutes = whole / 60;
  const long rest = whole % 60;
  return std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

}  // namespace

std::string ProgressBarLine(int done, int total, double elapsed) {
  // Needs done from 0 to total, or a string length below turns negative.
  const int filled =
      total > 0 ? static_cast<int>(static_cast<long long>(done) * kBarWidth / total) : kBarWidth;
  std::string line = "[" + std::string(static_cast<size_t>(filled), '#') +
                     std::string(static_cast<size_t>(kBarWidth - filled), '.') + "]  ";
  line += std::to_string(done) + "/" + std::to_string(total);
  line += "  elapsed " + Clock(elapsed);
  if (done > 0) {
    line += "  left " + Clock(elapsed * (total - done) / done);
  }
  if (line.size() > 79) line.resize(79);
  return line;
}

ProgressBar::ProgressBar(std::FILE* stream, bool shown, int total)
    : stream_(stream), shown_(shown), total_(total) {
  start_ = std::chrono::steady_clock::now();
  last_ = start_;
}

void ProgressBar::Update(int done) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  // The first drawing and the final count are exempt from the wait.
  if (drawn_ && done < total_ && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  // Erasing to the line's end removes what a longer earlier line left.
  std::fprintf(stream_, "\r%s\033[K", ProgressBarLine(done, total_, elapsed).c_str());
  std::fflush(stream_);
  drawn_ = true;
}

void ProgressBar::Clear() {
  if (!shown_ || !drawn_) return;
  std::fputs("\r\033[K", stream_);
  std::fflush(stream_);
  drawn_ = false;
}
