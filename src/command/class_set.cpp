#include "command/class_set.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <new>
#include <set>
#include <system_error>

#include "command/class_set_folder.h"
#include "command/progress_bar.h"
#include "command/staged_file.h"
#include "data/compute_data.h"
#include "data/student_params.h"
#include "data/usage_record.h"
#include "driver/option_words.h"
#include "model/model_state.h"
#include "platform/error.h"
#include "platform/exit_codes.h"
#include "platform/stop_signals.h"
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
      const int error = file_.Close();
      if (error == EINTR && StopSignal() != 0) return "stopped while writing " + path_.string();
      if (error != 0) return "cannot write " + path_.string() + ": " + std::strerror(error);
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

  // The second writer of a shared file: its text is the file's already.
  class SharedFile final : public MakeFile {
   public:
    void Write(std::string_view /*text*/) override {}
    void LineEnd() override {}
    std::string Close() override { return {}; }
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

void ApplySettings(const ClassSetPlan& plan) {
  InitRunSettings();
  InitOutputSettings();
  InitModelState();
  Run.RecordOn = false;  // a class set keeps no usage record
  if (plan.design.options) ParseOptionWords(*plan.design.options);
  if (!plan.option_words.empty()) ParseOptionWords(plan.option_words);
  if (plan.decimals) {
    SetDecimalPlaces(*plan.decimals);
  } else if (plan.design.decimals) {
    SetDecimalPlaces(*plan.design.decimals);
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

// The data set of one exercise in the model state, its data computed.
ClassSetResult ComputeExercise(const ClassSetPlan& plan, const MakeExercise& exercise) {
  const auto where = [&] { return exercise.id.empty() ? std::string() : exercise.id + ": "; };
  if (exercise.seeds) {
    const auto& s = *exercise.seeds;
    SetRandomSeeds(s[0], s[1], s[2]);
  }
  if (exercise.teacher) {
    LoadDesignEstimates(plan.design);
    if (!ComputeData()) {
      return Refused(
          "the scores of this data set do not fit in the range -32768 to 32767; "
          "choose smaller estimates");
    }
    return {};
  }
  // Student mode draws the eleven letters of its record file's name before
  // the first data set, whether or not the record can be kept.
  DrawRecordFileName();
  for (int draw = 0; draw < kMostDraws; ++draw) {
    ChooseRandomEstimates();
    if (ComputeData()) return {};
  }
  return Failed(where() +
                "the scores of this design do not fit in the range -32768 to 32767; "
                "choose a design with fewer levels or factors");
}

// The row of index.csv of an exercise whose files are written.
std::string IndexRow(const MakeExercise& exercise, const FileWriter& writer) {
  std::string text = CsvField(exercise.id);
  for (size_t k = 0; k < 3; ++k) {
    text += ',';
    if (exercise.seeds) text += std::to_string((*exercise.seeds)[k]);
  }
  std::string files;
  for (const std::string& file : writer.WrittenIn(exercise.folder)) {
    if (!files.empty()) files += ' ';
    files += file;
  }
  return text + ',' + CsvField(files) + "\r\n";
}

ClassSetResult MakeAll(ClassSetPlan& plan, std::FILE* err, bool show_progress) {
  ApplySettings(plan);
  BuildDesignModel(plan.design);
  if (plan.design.estimates && plan.match_estimates) {
    if (std::string error = plan.match_estimates(plan.design); !error.empty())
      return Refused(error);
  }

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
    if (error = format->Begin(writer); !error.empty()) return failed(error);
  }
  // index.csv gets each exercise's row when its files are written; the row
  // of an exercise in the output folder itself (a single exercise) waits
  // for the class-wide files, which it lists too.
  std::unique_ptr<MakeFile> index = writer.Open(plan.out, "index.csv", "\r\n", error);
  if (!index) return failed(error);
  index->Write("id,seed1,seed2,seed3,files\r\n");
  std::vector<const MakeExercise*> in_out_folder;
  ProgressBar bar(err, show_progress, static_cast<int>(plan.exercises.size()));
  int done = 0;
  for (const MakeExercise& exercise : plan.exercises) {
    if (StopSignal() != 0) return stopped();
    if (ClassSetResult r = ComputeExercise(plan, exercise); !r.Done()) return r;
    std::vector<std::string> names;
    for (MakeFormat* format : plan.formats) {
      for (std::string& name : format->ExerciseFiles(exercise)) names.push_back(std::move(name));
    }
    writer.StartExercise(exercise.folder, names);
    for (MakeFormat* format : plan.formats) {
      if (error = format->Exercise(exercise, writer); !error.empty()) return failed(error);
    }
    if (exercise.folder.lexically_normal() == plan.out.lexically_normal()) {
      in_out_folder.push_back(&exercise);
    } else {
      index->Write(IndexRow(exercise, writer));
    }
    writer.EndExercise(exercise.folder);
    bar.Update(++done);
  }
  bar.Clear();
  for (MakeFormat* format : plan.formats) {
    if (error = format->End(writer); !error.empty()) return failed(error);
  }
  for (const MakeExercise* exercise : in_out_folder) index->Write(IndexRow(*exercise, writer));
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

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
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
