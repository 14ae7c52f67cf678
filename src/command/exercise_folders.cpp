#include "command/exercise_folders.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>

#include "platform/stop_signals.h"

namespace fs = std::filesystem;

namespace {

// The threads waiting for their folders are woken once every so many
// folders made, not at each: the thread that makes them is the one that the
// others wait for, and waking them takes its time.
constexpr size_t kWakeEvery = 16;
// A waiting thread looks again in any case after this long.
constexpr auto kLookAgain = std::chrono::milliseconds(5);

}  // namespace

ExerciseFolders::ExerciseFolders(const ClassSetFolder& folder, const fs::path& out,
                                 const std::vector<MakeExercise>& exercises,
                                 const std::vector<MakeFormat*>& formats)
    : folder_(folder), made_(exercises.size(), 0) {
  thread_ = std::thread([this, out, &exercises, &formats] { Make(out, exercises, formats); });
}

ExerciseFolders::~ExerciseFolders() { Stop(); }

void ExerciseFolders::Stop() {
  quit_.store(true);
  if (thread_.joinable()) thread_.join();
}

void ExerciseFolders::Make(const fs::path& out, const std::vector<MakeExercise>& exercises,
                           const std::vector<MakeFormat*>& formats) {
  // Signals are the writing thread's to take.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  try {
    const std::string top = out.lexically_normal().string();
    for (size_t i = 0; i < exercises.size(); ++i) {
      if (quit_.load(std::memory_order_relaxed) || StopSignal() != 0) break;
      const MakeExercise& exercise = exercises[i];
      bool own_files = false;
      if (exercise.folder.lexically_normal().string() != top) {
        for (const MakeFormat* format : formats) {
          if (!format->ExerciseFiles(exercise).empty()) {
            own_files = true;
            break;
          }
        }
      }
      if (own_files) {
        // A folder that cannot be made ends the thread before it: its
        // exercise then makes it itself and tells why it cannot.
        std::string error;
        if (!folder_.MakeFolder(exercise.folder.lexically_relative(out).generic_string(), error))
          break;
        made_[i] = 1;
      }
      passed_.store(i + 1);
      if ((i + 1) % kWakeEvery == 0 && waiting_.load() > 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        woken_.notify_all();
      }
    }
  } catch (...) {
    // The exercises not passed make their folders themselves.
  }
  finished_.store(true);
  std::lock_guard<std::mutex> lock(mutex_);
  woken_.notify_all();
}

bool ExerciseFolders::Passed(size_t i) const {
  if (passed_.load() > i) return true;
  std::unique_lock<std::mutex> lock(mutex_);
  // Counted before the folders made are looked at, so that the thread that
  // makes them, once it has passed i, sees a waiter.
  waiting_.fetch_add(1);
  while (passed_.load() <= i && !finished_.load()) woken_.wait_for(lock, kLookAgain);
  waiting_.fetch_sub(1);
  return passed_.load() > i;
}

int ExerciseFolders::Open(size_t i, const std::string& sub, std::string& error) const {
  if (Passed(i) && made_[i] != 0) return folder_.OpenFolder(sub, error);
  return folder_.CreateFolder(sub, error);
}

void ExerciseFolders::DropUnused(size_t i, const std::string& sub) const {
  if (Passed(i) && made_[i] != 0) folder_.RemoveFolder(sub);
}
