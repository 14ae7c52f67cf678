// The exercises' own folders of a class set made on several threads, made
// ahead by one thread of their own in roster order. Every folder is an entry
// of the one staging folder, and the system makes one entry of a folder at a
// time: when the threads that make the exercises each made their own, they
// queued (and spun) on that folder's lock. One thread making them back to
// back from the start keeps that lock free of waiting and the folders ready
// by the time their files are written.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "command/class_set_folder.h"
#include "command/make_formats.h"

class ExerciseFolders {
 public:
  /// Starts making, for each exercise in roster order whose formats declare
  /// files of its own folder (a folder below out), that folder in the
  /// staging folder of `folder`.
  ExerciseFolders(const ClassSetFolder& folder, const std::filesystem::path& out,
                  const std::vector<MakeExercise>& exercises,
                  const std::vector<MakeFormat*>& formats);
  /// Stops making folders and waits for the thread.
  ~ExerciseFolders();
  ExerciseFolders(const ExerciseFolders&) = delete;
  ExerciseFolders& operator=(const ExerciseFolders&) = delete;

  /// The folder `sub` of exercise i, open for CreateFileIn (the caller
  /// closes it), or -1 and the reason: waits until its turn has come, and
  /// makes it itself when the thread stopped before it, so that the folder,
  /// and the reason when it cannot be made, are as if the caller had made
  /// it.
  int Open(size_t i, const std::string& sub, std::string& error) const;

  /// Exercise i wrote nothing into its own folder `sub`: the folder made for
  /// it ahead is removed again (a folder is made only at its first file).
  void DropUnused(size_t i, const std::string& sub) const;

  /// Stops making folders and waits for the thread.
  void Stop();

 private:
  void Make(const std::filesystem::path& out, const std::vector<MakeExercise>& exercises,
            const std::vector<MakeFormat*>& formats);
  /// Waits until the thread has passed exercise i: true when it did, false
  /// when it stopped before.
  bool Passed(size_t i) const;

  const ClassSetFolder& folder_;
  std::vector<char> made_;             ///< per exercise: its folder was made here
  std::atomic<size_t> passed_{0};      ///< exercises the thread has passed
  std::atomic<bool> finished_{false};  ///< the thread has ended
  std::atomic<bool> quit_{false};
  mutable std::mutex mutex_;               ///< for the wait of woken_
  mutable std::condition_variable woken_;  ///< folders were made, or the thread ended
  mutable std::atomic<int> waiting_{0};    ///< threads waiting in Passed
  std::thread thread_;
};
