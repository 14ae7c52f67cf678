#include "command/class_set.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <system_error>
#include <thread>

#include "command/class_set_folder.h"
#include "command/exercise_folders.h"
#include "command/progress_bar.h"
#include "command/staged_file.h"
#include "data/compute_data.h"
#include "data/student_params.h"
#include "data/target_draw.h"
#include "data/usage_record.h"
#include "documents/csv_data.h"
#include "driver/option_words.h"
#include "model/model_state.h"
#include "platform/error.h"
#include "platform/exit_codes.h"
#include "platform/stop_signals.h"
#include "reports/exercise.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/progress.h"
#include "units/random.h"

namespace fs = std::filesystem;

namespace {

// How often a Student draw whose scores leave the 16-bit range is drawn
// again from the continued stream, as Student mode does when the user makes
// the same design again, before the class set is given up.
constexpr int kMostDraws = 1000;

// The second writer of a file that two formats share (data-long.csv): its
// text is the file's already.
class SharedFile final : public MakeFile {
 public:
  void Write(std::string_view /*text*/) override {}
  void LineEnd() override {}
  std::string Close() override { return {}; }
};

// The text of a file's close: empty, or why it failed.
std::string CloseReason(int error, const fs::path& path) {
  if (error == EINTR && StopSignal() != 0) return "stopped while writing " + path.string();
  if (error != 0) return "cannot write " + path.string() + ": " + std::strerror(error);
  return {};
}

// The files of the class set, each created anew in the staging folder and
// streamed into it. A file must be declared: the class-wide files for the
// whole run, an exercise's files while it is written; what is kept of an
// exercise is dropped when its row of index.csv is written, so that memory
// does not grow with the number of exercises.
class FileWriter final : public MakeOutput {
 public:
  FileWriter(fs::path out, ClassSetFolder& folder) : out_(std::move(out)), folder_(folder) {}

  const fs::path& Folder() const override { return out_; }

  void Declare(const fs::path& path) { declared_.insert(path.lexically_normal().string()); }

  /// The files an exercise may write, from now until EndExercise.
  void StartExercise(const fs::path& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names)
      exercise_declared_.insert((folder / name).lexically_normal().string());
  }

  /// Forgets what was written into an exercise's own folder (never the
  /// output folder itself).
  void EndExercise(const fs::path& folder) {
    exercise_declared_.clear();
    const std::string key = folder.lexically_normal().string();
    if (key == out_.lexically_normal().string()) return;
    auto it = written_in_.find(key);
    if (it == written_in_.end()) return;
    for (const std::string& file : it->second) written_.erase(file);
    written_in_.erase(it);
  }

  std::unique_ptr<MakeFile> Open(const fs::path& folder, const std::string& name,
                                 std::string_view line_end, std::string& error) override {
    const fs::path path = folder / name;
    const std::string key = path.lexically_normal().string();
    if (declared_.count(key) == 0 && exercise_declared_.count(key) == 0) {
      error = path.string() + ": this file was not declared by its format";
      return nullptr;
    }
    const std::string relative = path.lexically_relative(out_).generic_string();
    // A file that two formats share (data-long.csv) is written once: both
    // write the same text.
    if (written_.count(relative) > 0) return std::make_unique<SharedFile>();
    std::string sub = folder.lexically_relative(out_).generic_string();
    if (sub == ".") sub.clear();
    const int fd = folder_.CreateFile(sub, name, error);
    if (fd < 0) return nullptr;
    return std::make_unique<File>(*this, fd, line_end, path, relative, folder);
  }

  /// Takes the files that were written into an exercise's folder without
  /// it (by the thread that made the exercise), relative to the output
  /// folder, in the order written.
  void Adopt(const fs::path& folder, const std::vector<std::string>& relatives) {
    std::vector<std::string>& in = written_in_[folder.lexically_normal().string()];
    for (const std::string& relative : relatives) {
      written_.insert(relative);
      in.push_back(relative);
    }
  }

  /// The files written into a folder, relative to the output folder.
  std::vector<std::string> WrittenIn(const fs::path& folder) const {
    auto it = written_in_.find(folder.lexically_normal().string());
    return it == written_in_.end() ? std::vector<std::string>{} : it->second;
  }

 private:
  class File final : public MakeFile {
   public:
    File(FileWriter& writer, int fd, std::string_view line_end, fs::path path, std::string relative,
         fs::path folder)
        : writer_(writer),
          file_(fd, std::string(line_end)),
          path_(std::move(path)),
          relative_(std::move(relative)),
          folder_(std::move(folder)) {}
    void Write(std::string_view text) override { file_.Write(text); }
    void LineEnd() override { file_.LineEnd(); }
    std::string_view PlainLineEnd() const override { return file_.PlainLineEnd(); }
    std::string Close() override {
      if (std::string reason = CloseReason(file_.Close(), path_); !reason.empty()) return reason;
      writer_.written_.insert(relative_);
      writer_.written_in_[folder_.lexically_normal().string()].push_back(relative_);
      return {};
    }

   private:
    FileWriter& writer_;
    StagedFile file_;
    fs::path path_;
    std::string relative_;
    fs::path folder_;
  };

  fs::path out_;
  ClassSetFolder& folder_;
  std::set<std::string> declared_;
  std::set<std::string> exercise_declared_;
  std::set<std::string> written_;
  std::map<std::string, std::vector<std::string>> written_in_;
};

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The class set's settings applied to a fresh exercise.
void ApplySettings(Exercise& ex, const ClassSetPlan& plan) {
  ex.run.RecordOn = false;  // a class set keeps no usage record
  // The design's names, which the documents write.
  ex.names = plan.design.names;
  if (plan.design.options) ParseOptionWords(ex.run, *plan.design.options);
  if (!plan.option_words.empty()) ParseOptionWords(ex.run, plan.option_words);
  if (plan.decimals) {
    SetDecimalPlaces(ex.out, *plan.decimals);
  } else if (plan.design.decimals) {
    SetDecimalPlaces(ex.out, *plan.design.decimals);
  }
}

// A class set that its inputs cannot make (DIR is as it was).
ClassSetResult Refused(std::string text) {
  return {ExitStatus(ErrorCode::kBadSetting), std::move(text)};
}

// A class set that failed while it was written (DIR is as it was).
ClassSetResult Failed(std::string text) {
  return {ExitStatus(ErrorCode::kFailed), std::move(text)};
}

// The data set of one exercise in ex's model state, its data computed; with
// targets (goals set), drawn to meet them and checked on the data set.
ClassSetResult ComputeExercise(Exercise& ex, const ClassSetPlan& plan, const ExerciseGoals* goals,
                               const MakeExercise& exercise) {
  const auto where = [&] { return exercise.id.empty() ? std::string() : exercise.id + ": "; };
  if (exercise.seeds) {
    const auto& s = *exercise.seeds;
    SetRandomSeeds(ex.random, s[0], s[1], s[2]);
  }
  if (exercise.teacher) {
    LoadDesignEstimates(ex, plan.design);
    if (!ComputeData(ex.model, ex.run)) {
      return Refused(
          "the scores of this data set do not fit in the range -32768 to 32767; "
          "choose smaller estimates");
    }
    return {};
  }
  // Student mode draws the eleven letters of its record file's name before
  // the first data set, whether or not the record can be kept.
  DrawRecordFileName(ex.random);
  if (goals != nullptr) {
    const TargetDrawResult draw = DrawToTargets(ex.model, ex.random, *goals);
    if (!draw.met) return Refused(where() + draw.error);
    if (!ComputeData(ex.model, ex.run))
      return Failed(where() + "the scores of this draw do not fit 16 bits");
    // Every target is checked on the data set the files are made from.
    if (std::string missed = MissedGoal(ex.model, *goals, draw.terms); !missed.empty())
      return Failed(where() + "the data set misses its targets: " + missed);
    return {};
  }
  for (int draw = 0; draw < kMostDraws; ++draw) {
    ChooseRandomEstimates(ex.model, ex.random);
    if (ComputeData(ex.model, ex.run)) return {};
  }
  return Failed(where() +
                "the scores of this design do not fit in the range -32768 to 32767; "
                "choose a design with fewer levels or factors");
}

// The most of a class-wide file's part that a worker holds in memory.
constexpr size_t kHeldPartBytes = size_t{4} << 20;

// What became of one exercise's making: the computation's failure, or a
// format's error text.
struct ExerciseOutcome {
  ClassSetResult computed;
  std::string format_error;
  std::string significant;  ///< index.csv's: the effects with p <= alpha
};

// Makes one exercise on the calling thread in an exercise value of its own
// (the settings applied, the model built, its data set computed) and writes
// the files of every format to out.
ExerciseOutcome MakeExerciseFiles(const ClassSetPlan& plan, const ExerciseGoals* goals,
                                  const MakeExercise& exercise, MakeOutput& out) {
  Exercise ex;
  ApplySettings(ex, plan);
  BuildDesignModel(ex, plan.design);
  ExerciseOutcome outcome;
  outcome.computed = ComputeExercise(ex, plan, goals, exercise);
  if (!outcome.computed.Done()) return outcome;
  outcome.significant = SignificantTerms(ex.model, plan.targets.Alpha());
  for (MakeFormat* format : plan.formats) {
    outcome.format_error = format->Exercise(ex, exercise, out);
    if (!outcome.format_error.empty()) break;
  }
  return outcome;
}

// The files of one exercise made on a worker thread. The files its formats
// declared for its own folder are written there at once, by the worker (the
// folder is the exercise's alone, so the order of its making does not
// matter); every other file, and the exercise's parts of class-wide files,
// are held in memory until the exercises before it are written. WriteTo
// then hands them to the class set's writer, which checks and writes them as
// if the formats had written there directly. A part that grows past
// kHeldPartBytes (a quiz question of a large design) is not held: its
// worker waits for its turn, when every exercise before it is written, and
// streams the rest into the file itself.
class HeldExercise final : public MakeOutput {
 public:
  /// Waits until the exercises before this one are written: true, or false
  /// when the class set is given up meanwhile.
  using WaitTurn = std::function<bool()>;

  /// With folder null every file is held. The exercise's folder is taken
  /// from folders (exercise index of the roster) when they are made ahead.
  HeldExercise(const fs::path& out, const ClassSetFolder* folder, const ExerciseFolders* folders,
               size_t index, const MakeExercise& exercise, const std::vector<MakeFormat*>& formats,
               WaitTurn wait_turn)
      : out_(out),
        folder_(folder),
        folders_(folders),
        index_(index),
        exercise_(exercise),
        wait_turn_(std::move(wait_turn)) {
    const std::string own = exercise.folder.lexically_normal().string();
    if (folder_ == nullptr || own == out.lexically_normal().string()) {
      folder_ = nullptr;
      return;
    }
    own_ = own;
    sub_ = exercise.folder.lexically_relative(out).generic_string();
    for (MakeFormat* format : formats) {
      for (std::string& name : format->ExerciseFiles(exercise)) names_.insert(std::move(name));
    }
  }
  ~HeldExercise() override { CloseFolder(); }
  HeldExercise(const HeldExercise&) = delete;
  HeldExercise& operator=(const HeldExercise&) = delete;

  const fs::path& Folder() const override { return out_; }

  std::unique_ptr<MakeFile> Open(const fs::path& folder, const std::string& name,
                                 std::string_view line_end, std::string& error) override {
    if (folder_ != nullptr && names_.count(name) > 0 &&
        folder.lexically_normal().string() == own_) {
      const std::string relative = sub_ + "/" + name;
      if (std::find(written_.begin(), written_.end(), relative) != written_.end())
        return std::make_unique<SharedFile>();
      if (dir_ < 0) {
        dir_ = folders_ != nullptr ? folders_->Open(index_, sub_, error)
                                   : folder_->CreateFolder(sub_, error);
        if (dir_ < 0) return nullptr;
        opened_folder_ = true;
      }
      const int fd = folder_->CreateFileIn(dir_, sub_, name, error);
      if (fd < 0) return nullptr;
      return std::make_unique<Direct>(*this, fd, line_end, folder / name, relative);
    }
    files_.push_back(Held{folder, name, std::string(line_end), {}});
    return std::make_unique<Buffer>(files_.back());
  }

  /// Closes the exercise's folder, its files written.
  void CloseFolder() {
    if (dir_ >= 0) close(dir_);
    dir_ = -1;
  }

  /// On the thread that writes the class set: the folder made ahead for an
  /// exercise that wrote nothing into it goes again.
  void DropUnusedFolder() const {
    if (folders_ != nullptr && folder_ != nullptr && !opened_folder_)
      folders_->DropUnused(index_, sub_);
  }

  TextDest& Part(TextDest& file) override {
    for (HeldPart& part : parts_) {
      if (&part.file == &file) return part;
    }
    parts_.emplace_back(*this, file);
    return parts_.back();
  }

  /// Writes the files through writer (on the thread that writes the class
  /// set) and adds the parts to their files; an error text, or empty.
  std::string WriteTo(FileWriter& writer) const {
    if (!written_.empty()) writer.Adopt(exercise_.folder, written_);
    for (const Held& held : files_) {
      std::string error;
      std::unique_ptr<MakeFile> file = writer.Open(held.folder, held.name, held.line_end, error);
      if (!file) return error;
      file->Write(held.text);
      if (error = file->Close(); !error.empty()) return error;
    }
    for (const HeldPart& part : parts_) part.file.Write(part.text);
    return {};
  }

  /// The bytes of text held for the writing thread.
  size_t HeldBytes() const {
    size_t bytes = 0;
    for (const Held& held : files_) bytes += held.text.size();
    for (const HeldPart& part : parts_) bytes += part.text.size();
    return bytes;
  }

 private:
  struct Held {
    fs::path folder;
    std::string name;
    std::string line_end;
    std::string text;
  };
  // An exercise's part of a class-wide file: held, or once it is its turn,
  // written into the file itself.
  class HeldPart final : public TextDest {
   public:
    HeldPart(HeldExercise& exercise, TextDest& dest)
        : exercise_(exercise), file(dest), line_end_(dest.PlainLineEnd()) {}
    void Write(std::string_view piece) override {
      if (direct_) {
        file.Write(piece);
        return;
      }
      if (given_up_) return;
      text.append(piece);
      if (text.size() > kHeldPartBytes) GoDirect();
    }
    void LineEnd() override {
      if (direct_) {
        file.LineEnd();
      } else if (line_end_.empty()) {
        GoDirect();
        file.LineEnd();
      } else {
        Write(line_end_);
      }
    }
    std::string_view PlainLineEnd() const override { return line_end_; }

    HeldExercise& exercise_;
    TextDest& file;
    std::string text;  ///< held, to be written after the parts before it

   private:
    void GoDirect() {
      if (!exercise_.wait_turn_ || !exercise_.wait_turn_()) {
        // The class set is given up (a stop, or a failure before this
        // exercise): the rest is not kept.
        given_up_ = true;
        text.clear();
        return;
      }
      direct_ = true;
      file.Write(text);
      text.clear();
      text.shrink_to_fit();
    }
    std::string line_end_;
    bool direct_ = false;
    bool given_up_ = false;
  };
  // A file written at once into the exercise's folder.
  class Direct final : public MakeFile {
   public:
    Direct(HeldExercise& exercise, int fd, std::string_view line_end, fs::path path,
           std::string relative)
        : exercise_(exercise),
          file_(fd, std::string(line_end)),
          path_(std::move(path)),
          relative_(std::move(relative)) {}
    void Write(std::string_view text) override { file_.Write(text); }
    void LineEnd() override { file_.LineEnd(); }
    std::string_view PlainLineEnd() const override { return file_.PlainLineEnd(); }
    std::string Close() override {
      if (std::string reason = CloseReason(file_.Close(), path_); !reason.empty()) return reason;
      exercise_.written_.push_back(relative_);
      return {};
    }

   private:
    HeldExercise& exercise_;
    StagedFile file_;
    fs::path path_;
    std::string relative_;
  };

  // A held file as its format writes it: the line ends as the file on disk
  // would have them.
  class Buffer final : public MakeFile {
   public:
    explicit Buffer(Held& held) : held_(held) {}
    void Write(std::string_view text) override { held_.text.append(text); }
    void LineEnd() override { held_.text.append(held_.line_end); }
    std::string_view PlainLineEnd() const override { return held_.line_end; }
    std::string Close() override { return {}; }

   private:
    Held& held_;
  };

  fs::path out_;
  const ClassSetFolder* folder_;    ///< null: every file held
  const ExerciseFolders* folders_;  ///< null: the folder is made at its first file
  size_t index_;
  const MakeExercise& exercise_;
  WaitTurn wait_turn_;
  std::string own_;  ///< the exercise's folder, lexically normal
  std::string sub_;  ///< the exercise's folder relative to the output folder
  std::set<std::string> names_;
  int dir_ = -1;
  bool opened_folder_ = false;
  std::vector<std::string> written_;  ///< written at once, relative to the output folder
  std::deque<Held> files_;            ///< a deque: a Buffer keeps its Held while more are opened
  std::deque<HeldPart> parts_;
};

// The most text the exercises made ahead hold for the writing thread, beyond
// the first few of each worker.
constexpr size_t kHeldAheadBytes = size_t{64} << 20;

// The exercises of a class set made on jobs worker threads, each in an
// exercise value of its own, into memory; Next hands them
// over in roster order. Up to 8 exercises per worker are made ahead of the
// one written next, and up to 64 while what they hold for the writing thread
// stays below kHeldAheadBytes (most exercises hold little: their own files
// are written at once), so that memory does not grow with the class set and
// a worker that is slow on one exercise does not hold up all the others.
class ExerciseMakers {
 public:
  // One exercise made: its outcome and its files, or a fatal stop's result.
  struct Made {
    ExerciseOutcome outcome;
    ClassSetResult stopped_fatally;
    std::exception_ptr thrown;  ///< any other exception, thrown again by the writer
    std::unique_ptr<HeldExercise> files;
    size_t held_bytes = 0;  ///< files->HeldBytes() when it was made
    size_t maker = 0;       ///< the worker that made it, and frees it
  };

  /// folder null: every file is held for the writing thread; folders, when
  /// set, makes the exercises' folders ahead.
  ExerciseMakers(const ClassSetPlan& plan, const ExerciseGoals* goals, int jobs,
                 const ClassSetFolder* folder, const ExerciseFolders* folders)
      : plan_(plan),
        goals_(goals),
        folder_(folder),
        folders_(folders),
        near_(static_cast<size_t>(jobs) * 8),
        far_(static_cast<size_t>(jobs) * 64),
        made_(plan.exercises.size()),
        spent_(static_cast<size_t>(jobs)) {
    for (int k = 0; k < jobs; ++k)
      threads_.emplace_back([this, k] { Work(static_cast<size_t>(k)); });
  }
  ~ExerciseMakers() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    more_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  ExerciseMakers(const ExerciseMakers&) = delete;
  ExerciseMakers& operator=(const ExerciseMakers&) = delete;

  /// Exercises 0..i - 1 are written, their parts of class-wide files too.
  void Written(size_t i) {
    bool wake = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      written_ = i;
      wake = turn_waiters_ > 0;
    }
    if (wake) turn_.notify_all();
  }

  /// Waits for exercise i (the one after the last handed over), calling
  /// progress(number made) as exercises are made, and gives it; null when a
  /// stop signal came first.
  std::unique_ptr<Made> Next(size_t i, const std::function<void(size_t)>& progress) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!made_[i]) {
      if (StopSignal() != 0) return nullptr;
      progress(done_);
      // The wait ends at the exercise, or in a while to look for a stop.
      writer_waits_ = true;
      done_changed_.wait_for(lock, std::chrono::milliseconds(50));
      writer_waits_ = false;
    }
    progress(done_);
    std::unique_ptr<Made> made = std::move(made_[i]);
    handed_ = i + 1;
    held_bytes_ -= made->held_bytes;
    const bool wake = workers_waiting_ > 0;
    lock.unlock();
    // One exercise handed over makes room for one more.
    if (wake) more_.notify_one();
    return made;
  }

  // A worker's wait until exercises 0..i - 1 are written (WaitTurn of
  // HeldExercise).
  bool WaitTurn(size_t i) {
    std::unique_lock<std::mutex> lock(mutex_);
    ++turn_waiters_;
    while (!quit_ && written_ < i && StopSignal() == 0) {
      turn_.wait_for(lock, std::chrono::milliseconds(50));
    }
    --turn_waiters_;
    return !quit_ && written_ >= i && StopSignal() == 0;
  }

  /// Gives an exercise that is written back to the worker that made it, to
  /// be freed there: freeing its memory here, beside the worker's own
  /// allocations in the same heap, would take the writing thread's time.
  void Spent(std::unique_ptr<Made> made) {
    std::lock_guard<std::mutex> lock(mutex_);
    spent_[made->maker].push_back(std::move(made));
  }

 private:
  void Work(size_t maker) {
    // Signals are the writing thread's to take (the stop signals, and
    // EINTR on its writes); a child process started here gets its own.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::vector<std::unique_ptr<Made>> spent;
    for (;;) {
      size_t i = 0;
      spent.clear();
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ++workers_waiting_;
        more_.wait(lock, [&] {
          return quit_ || next_ >= made_.size() || next_ < handed_ + near_ ||
                 (next_ < handed_ + far_ && held_bytes_ < kHeldAheadBytes);
        });
        --workers_waiting_;
        if (quit_ || next_ >= made_.size()) break;
        i = next_++;
        spent.swap(spent_[maker]);
      }
      spent.clear();
      auto made = std::make_unique<Made>();
      made->maker = maker;
      const MakeExercise& exercise = plan_.exercises[i];
      made->files =
          std::make_unique<HeldExercise>(plan_.out, folder_, folders_, i, exercise, plan_.formats,
                                         [this, i] { return WaitTurn(i); });
      if (StopSignal() == 0) {
        try {
          made->outcome = MakeExerciseFiles(plan_, goals_, exercise, *made->files);
          made->files->CloseFolder();
        } catch (const Error& e) {
          made->stopped_fatally = {ExitStatus(e), MakeErrorText(e)};
        } catch (const std::bad_alloc&) {
          made->stopped_fatally = {ExitStatus(ErrorCode::kOutOfMemory),
                                   MakeErrorText(Error(ErrorCode::kOutOfMemory))};
        } catch (...) {
          made->thrown = std::current_exception();
        }
      }
      made->held_bytes = made->files->HeldBytes();
      bool wake = false;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        held_bytes_ += made->held_bytes;
        made_[i] = std::move(made);
        ++done_;
        wake = writer_waits_ && i == handed_;
      }
      if (wake) done_changed_.notify_one();
    }
  }

  const ClassSetPlan& plan_;
  const ExerciseGoals* goals_;
  const ClassSetFolder* folder_;
  const ExerciseFolders* folders_;
  const size_t near_;  ///< exercises made ahead in any case
  const size_t far_;   ///< exercises made ahead while they hold little
  std::mutex mutex_;
  std::condition_variable more_;          ///< workers wait for room ahead
  std::condition_variable done_changed_;  ///< the writer waits for its next exercise
  std::condition_variable turn_;          ///< a worker waits for its turn to write
  std::vector<std::unique_ptr<Made>> made_;
  std::vector<std::vector<std::unique_ptr<Made>>> spent_;  ///< per worker: to be freed
  size_t held_bytes_ = 0;  ///< held by the exercises made and not handed over
  size_t next_ = 0;        ///< the next exercise a worker takes
  size_t handed_ = 0;      ///< exercises handed over to the writer
  size_t done_ = 0;        ///< exercises made
  size_t written_ = 0;     ///< exercises written, their parts too
  int turn_waiters_ = 0;
  int workers_waiting_ = 0;
  bool writer_waits_ = false;  ///< the writer waits for exercise handed_
  bool quit_ = false;
  std::vector<std::thread> threads_;
};

// The row of index.csv of an exercise whose files are written; with_name
// adds the name column.
std::string IndexRow(const MakeExercise& exercise, const FileWriter& writer,
                     const std::string& significant, bool with_name) {
  std::string text = CsvText(exercise.id);
  for (size_t k = 0; k < 3; ++k) {
    text += ',';
    if (exercise.seeds) text += std::to_string((*exercise.seeds)[k]);
  }
  std::string files;
  for (const std::string& file : writer.WrittenIn(exercise.folder)) {
    if (!files.empty()) files += ' ';
    files += file;
  }
  text += ',' + CsvText(files) + ',' + significant;
  if (with_name) text += ',' + CsvText(exercise.name);
  return text + "\r\n";
}

ClassSetResult MakeAll(ClassSetPlan& plan, std::FILE* err, bool show_progress) {
  // The class set's own exercise: its settings and design, for the formats'
  // Begin and End. Its model is built only when a design file's estimates
  // or the targets must be checked against the term table before anything
  // is written, and released after: every exercise builds its own, so no
  // second model is held while they are made.
  Exercise class_ex;
  ApplySettings(class_ex, plan);
  std::optional<ExerciseGoals> goals;
  const bool match_estimates = plan.design.estimates && plan.match_estimates;
  if (match_estimates || plan.targets.ChoosesDraw()) {
    BuildDesignModel(class_ex, plan.design);
    if (match_estimates) {
      if (std::string error = plan.match_estimates(class_ex.model, plan.design); !error.empty())
        return Refused(error);
    }
    // Targets are resolved against the model before anything is written.
    if (plan.targets.ChoosesDraw()) {
      goals.emplace();
      if (std::string why =
              ResolveTargets(class_ex.model, plan.targets, class_ex.out.DecimalPlaces, *goals);
          !why.empty())
        return Refused(why);
    }
    class_ex.model = ModelState{};
  }
  SetDesign(class_ex.model, plan.design);
  const ExerciseGoals* exercise_goals = goals ? &*goals : nullptr;

  // A student's folder cannot take the name of a file of the whole class.
  std::vector<std::string> class_files = {"index.csv"};
  for (MakeFormat* format : plan.formats) {
    for (const std::string& name : format->ClassFiles()) class_files.push_back(name);
  }
  for (const MakeExercise& exercise : plan.exercises) {
    if (exercise.id.empty()) continue;
    for (const std::string& name : class_files) {
      if (AsciiLower(exercise.id) == AsciiLower(name)) {
        return Refused("the id \"" + exercise.id + "\" is the name of the class set's file " +
                       name);
      }
    }
  }

  // The folder, taken before anything is written.
  ClassSetFolder folder;
  std::vector<std::string> known_class_files;
  for (const MakeFormatRow& row : MakeFormats()) {
    for (const std::string& name : row.create()->ClassFiles()) known_class_files.push_back(name);
  }
  // Class sets of earlier versions kept one kestra.sty beside index.csv; they
  // are still recognised, so that --force can replace them.
  known_class_files.push_back("kestra.sty");
  std::string error;
  if (ErrorCode code = folder.Take(plan.out, plan.force, known_class_files, error);
      code != ErrorCode::kNone) {
    return {ExitStatus(code), error};
  }

  // With several jobs the exercises' folders are made ahead, from now on,
  // by a thread of their own.
  const size_t jobs = std::min(static_cast<size_t>(std::max(plan.jobs, 1)), plan.exercises.size());
  const bool held_all = StagedFileFailureArmed();
  std::unique_ptr<ExerciseFolders> folders;
  if (jobs > 1 && !held_all) {
    folders = std::make_unique<ExerciseFolders>(folder, plan.out, plan.exercises, plan.formats);
  }

  FileWriter writer(plan.out, folder);
  for (MakeFormat* format : plan.formats) {
    for (const std::string& name : format->ClassFiles()) writer.Declare(plan.out / name);
  }
  writer.Declare(plan.out / "index.csv");
  const auto stopped = [&] {
    const int signal_number = StopSignal();
    return ClassSetResult{ExitStatus(ErrorCode::kSignal, signal_number),
                          std::string("stopped by ") + StopSignalWord(signal_number) + "; " +
                              plan.out.string() + " is as it was"};
  };
  const auto failed = [&](std::string text) {
    return StopSignal() != 0 ? stopped() : Failed(std::move(text));
  };
  for (MakeFormat* format : plan.formats) {
    if (error = format->Begin(class_ex, writer); !error.empty()) return failed(error);
  }
  // index.csv gets each exercise's row when its files are written; the row
  // of an exercise in the output folder itself (a single exercise) waits
  // for the class-wide files, which it lists too.
  std::unique_ptr<MakeFile> index = writer.Open(plan.out, "index.csv", "\r\n", error);
  if (!index) return failed(error);
  // A roster that names its students adds their names as the last column;
  // an index.csv without names has none.
  const bool with_names =
      std::any_of(plan.exercises.begin(), plan.exercises.end(),
                  [](const MakeExercise& exercise) { return !exercise.name.empty(); });
  index->Write(IndexHeaderLine(with_names));
  std::vector<std::pair<const MakeExercise*, std::string>> in_out_folder;
  ProgressBar bar(err, show_progress, static_cast<int>(plan.exercises.size()));
  // Exercises are made one by one on this thread, straight into their
  // files, or on workers into memory and written here in roster order.
  std::unique_ptr<ExerciseMakers> makers;
  if (jobs > 1) {
    makers = std::make_unique<ExerciseMakers>(plan, exercise_goals, static_cast<int>(jobs),
                                              held_all ? nullptr : &folder, folders.get());
  }
  // A run given up stops making folders first: the workers still at work
  // then make their own rather than wait for the thread to reach them.
  struct StopFoldersFirst {
    ExerciseFolders* folders;
    ~StopFoldersFirst() {
      if (folders != nullptr) folders->Stop();
    }
  } stop_folders_first{folders.get()};
  const auto made_so_far = [&](size_t made) { bar.Update(static_cast<int>(made)); };
  for (size_t i = 0; i < plan.exercises.size(); ++i) {
    const MakeExercise& exercise = plan.exercises[i];
    if (StopSignal() != 0) return stopped();
    std::unique_ptr<ExerciseMakers::Made> made;
    if (makers) {
      made = makers->Next(i, made_so_far);
      if (!made) return stopped();
      if (made->thrown) std::rethrow_exception(made->thrown);
      if (!made->stopped_fatally.Done()) return made->stopped_fatally;
      if (!made->outcome.computed.Done()) return made->outcome.computed;
    }
    std::vector<std::string> names;
    for (MakeFormat* format : plan.formats) {
      for (std::string& name : format->ExerciseFiles(exercise)) names.push_back(std::move(name));
    }
    writer.StartExercise(exercise.folder, names);
    std::string significant;
    if (made) {
      if (error = made->files->WriteTo(writer); !error.empty()) return failed(error);
      if (!made->outcome.format_error.empty()) return failed(made->outcome.format_error);
      made->files->DropUnusedFolder();
      significant = made->outcome.significant;
    } else {
      ExerciseOutcome outcome = MakeExerciseFiles(plan, exercise_goals, exercise, writer);
      if (!outcome.computed.Done()) return outcome.computed;
      if (!outcome.format_error.empty()) return failed(outcome.format_error);
      significant = outcome.significant;
    }
    if (exercise.folder.lexically_normal() == plan.out.lexically_normal()) {
      in_out_folder.emplace_back(&exercise, significant);
    } else {
      index->Write(IndexRow(exercise, writer, significant, with_names));
    }
    writer.EndExercise(exercise.folder);
    if (makers) {
      makers->Written(i + 1);
      makers->Spent(std::move(made));
    } else {
      bar.Update(static_cast<int>(i + 1));
    }
  }
  makers.reset();
  if (folders) folders->Stop();
  bar.Clear();
  for (MakeFormat* format : plan.formats) {
    if (error = format->End(class_ex, writer); !error.empty()) return failed(error);
  }
  for (const auto& [exercise, significant] : in_out_folder)
    index->Write(IndexRow(*exercise, writer, significant, with_names));
  if (error = index->Close(); !error.empty()) return failed(error);
  if (StopSignal() != 0) return stopped();
  if (folder.Commit(error) != ErrorCode::kNone) return Failed(error);
  if (show_progress) {
    std::fprintf(err, "Wrote %zu exercise%s to %s\n", plan.exercises.size(),
                 plan.exercises.size() == 1 ? "" : "s", plan.out.string().c_str());
  }
  return {};
}

}  // namespace

int DefaultJobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(cores, kMostJobs));
}

ClassSetResult MakeClassSet(ClassSetPlan& plan, std::FILE* err, bool show_progress) {
  // The model and the data below report their failures as an Error; none of
  // them prints, so no console is needed; their progress is told by the
  // bar of exercises only.
  CatchStopSignals signals;
  ScopedProgressReporter silent(nullptr);
  try {
    return MakeAll(plan, err, show_progress);
  } catch (const Error& e) {
    return {ExitStatus(e), MakeErrorText(e)};
  } catch (const std::bad_alloc&) {
    return {ExitStatus(ErrorCode::kOutOfMemory), MakeErrorText(Error(ErrorCode::kOutOfMemory))};
  }
}

std::string MakeErrorText(const Error& error) {
  if (error.Code() == ErrorCode::kOutOfMemory) return "out of memory";
  if (error.Cause().empty()) return error.Message();
  return error.Message() + ": " + error.Cause();
}
