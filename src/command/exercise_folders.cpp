#include "command/exercise_folders.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>

#include "platform/stop_signals.h"

namespace fs = std::filesystem;

namespace {

// How long a thread that needs a folder not yet made sleeps before it looks
// again: short beside the making of an exercise, and no wake-up is asked of
// the thread that makes the folders.
constexpr auto kLookAgain = std::chrono::microseconds(50);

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
      passed_.store(i + 1, std::memory_order_release);
    }
  } catch (...) {
    // The exercises not passed make their folders themselves.
  }
  finished_.store(true, std::memory_order_release);
}

bool ExerciseFolders::Passed(size_t i) const {
  for (;;) {
    if (passed_.load(std::memory_order_acquire) > i) return true;
    if (finished_.load(std::memory_order_acquire))
      return passed_.load(std::memory_order_acquire) > i;
    std::this_thread::sleep_for(kLookAgain);
  }
}

int ExerciseFolders::Open(size_t i, const std::string& sub, std::string& error) const {
  if (Passed(i) && made_[i] != 0) return folder_.OpenFolder(sub, error);
  return folder_.CreateFolder(sub, error);
}

void ExerciseFolders::DropUnused(size_t i, const std::string& sub) const {
  if (Passed(i) && made_[i] != 0) folder_.RemoveFolder(sub);
}
