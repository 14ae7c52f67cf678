#include "reports/row_chunks.h"

#include <algorithm>
#include <deque>
#include <system_error>

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#include <pthread.h>
#include <signal.h>

#include <future>
#include <thread>
#define KESTRA_ROW_WORKERS 1
#endif

void LineCollector::WriteTo(TextDest& dest) const {
  const std::string_view text(text_);
  if (!line_end_.empty()) {
    const size_t last_end = text.rfind(line_end_);
    const size_t ended = last_end == std::string_view::npos ? 0 : last_end + line_end_.size();
    if (ended > 0) dest.WriteLines(text.substr(0, ended), lines_);
    if (ended < text.size()) dest.Write(text.substr(ended));
    return;
  }
  size_t start = 0;
  for (size_t end : ends_) {
    dest.WriteLn(text.substr(start, end - start));
    start = end;
  }
  if (start < text.size()) dest.Write(text.substr(start));
}

#ifdef KESTRA_ROW_WORKERS
namespace {

// Below this much text the rows are written straight: workers would not
// pay for their start.
constexpr size_t kStraightBytes = size_t{4} << 20;
// The text one chunk aims at.
constexpr size_t kChunkBytes = size_t{1} << 20;

// Signals (interrupt, suspend, resize) are the main thread's to take: a
// worker starts with them blocked, as they are on the calling thread while
// this lives (a signal meanwhile waits for the end of it).
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before_);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t before_;
};

}  // namespace
#endif

void WriteRowsInOrder(TextDest& dest, bool paged, int first, int last, size_t row_bytes,
                      const std::function<void(TextDest& out, int from, int to)>& form) {
  if (first > last) return;
  const auto rows = static_cast<size_t>(last - first + 1);
  const size_t per_row = std::max<size_t>(row_bytes, 1);
#ifdef KESTRA_ROW_WORKERS
  // Asked once: the system reads a file to answer.
  static const unsigned cores = std::thread::hardware_concurrency();
  if (paged || cores < 2 || rows < 2 || rows * per_row < kStraightBytes) {
    form(dest, first, last);
    return;
  }
  const int chunk = static_cast<int>(std::clamp<size_t>(kChunkBytes / per_row, 1, rows));
  // Chunks formed ahead of the one being written: one per worker.
  const size_t ahead_limit = std::clamp<size_t>(cores - 1, 1, 6);
  std::deque<std::future<LineCollector>> ahead;
  // Collectors written out go back to the next chunks, so that their
  // storage is taken from the system once, not for every chunk.
  std::vector<LineCollector> spare;
  int next = first;
  bool workers = true;
  auto launch = [&]() {
    const int from = next, to = std::min(last, next + chunk - 1);
    LineCollector lines(dest.PlainLineEnd());
    if (!spare.empty()) {
      lines = std::move(spare.back());
      spare.pop_back();
    }
    const SignalsBlocked blocked;
    try {
      ahead.push_back(std::async(
          std::launch::async, [&form, from, to, per_row, lines = std::move(lines)]() mutable {
            lines.Reserve(std::min(static_cast<size_t>(to - from + 2) * per_row, 2 * kChunkBytes));
            form(lines, from, to);
            return std::move(lines);
          }));
    } catch (const std::system_error&) {
      workers = false;  // no thread to be had: the rest is formed here
      return;
    }
    next = to + 1;
  };
  while (workers && next <= last && ahead.size() < ahead_limit) launch();
  while (!ahead.empty()) {
    LineCollector lines = ahead.front().get();
    ahead.pop_front();
    if (workers && next <= last) launch();
    lines.WriteTo(dest);
    lines.Clear();
    spare.push_back(std::move(lines));
  }
  if (next <= last) form(dest, next, last);
#else
  (void)paged;
  (void)rows;
  (void)per_row;
  form(dest, first, last);
#endif
}
