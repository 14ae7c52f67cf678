#include "command/class_set.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <new>
#include <set>
#include <system_error>

#include "command/progress_bar.h"
#include "data/compute_data.h"
#include "data/student_params.h"
#include "data/usage_record.h"
#include "driver/option_words.h"
#include "model/model_state.h"
#include "platform/console.h"
#include "platform/program_exit.h"
#include "platform/scripted_console.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/random.h"

namespace fs = std::filesystem;

namespace {

// How often a Student draw whose scores leave the 16-bit range is drawn
// again from the continued stream, as Student mode does when the user makes
// the same design again, before the class set is given up.
constexpr int kMostDraws = 1000;

// The files of the class set, declared by the formats before anything is
// written; every write replaces its file whole, through a temporary file in
// the same folder.
class FileWriter final : public MakeOutput {
 public:
  explicit FileWriter(fs::path out) : out_(std::move(out)) {}

  const fs::path& Folder() const override { return out_; }

  void Declare(const fs::path& path) { declared_.insert(path.lexically_normal().string()); }

  std::string Write(const fs::path& folder, const std::string& name,
                    std::string_view contents) override {
    const fs::path path = folder / name;
    if (declared_.count(path.lexically_normal().string()) == 0) {
      return path.string() + ": this file was not declared by its format";
    }
    const fs::path temporary = folder / ("." + name + ".kestra-part");
    {
      std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
      file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
      file.close();
      if (!file) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return "cannot write " + path.string();
      }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return "cannot write " + path.string() + ": " + ec.message();
    }
    // A file that two formats share (data-long.csv) is listed once.
    auto& written = written_[folder.lexically_normal().string()];
    const std::string relative = path.lexically_relative(out_).generic_string();
    if (std::find(written.begin(), written.end(), relative) == written.end()) {
      written.push_back(relative);
    }
    return {};
  }

  /// The files written into a folder, relative to the output folder.
  std::vector<std::string> WrittenIn(const fs::path& folder) const {
    auto it = written_.find(folder.lexically_normal().string());
    return it == written_.end() ? std::vector<std::string>{} : it->second;
  }

 private:
  fs::path out_;
  std::set<std::string> declared_;
  std::map<std::string, std::vector<std::string>> written_;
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
      return {2,
              "the scores of this data set do not fit in the range -32768 to 32767; "
              "choose smaller estimates"};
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
  return {1, where() +
                 "the scores of this design do not fit in the range -32768 to 32767; "
                 "choose a design with fewer levels or factors"};
}

std::string IndexCsv(const ClassSetPlan& plan, const FileWriter& writer) {
  std::string text = "id,seed1,seed2,seed3,files\r\n";
  for (const MakeExercise& exercise : plan.exercises) {
    text += CsvField(exercise.id);
    for (size_t k = 0; k < 3; ++k) {
      text += ',';
      if (exercise.seeds) text += std::to_string((*exercise.seeds)[k]);
    }
    std::string files;
    for (const std::string& file : writer.WrittenIn(exercise.folder)) {
      if (!files.empty()) files += ' ';
      files += file;
    }
    text += ',' + CsvField(files) + "\r\n";
  }
  return text;
}

ClassSetResult MakeAll(ClassSetPlan& plan, std::FILE* err, bool show_progress) {
  ApplySettings(plan);
  BuildDesignModel(plan.design);
  if (plan.design.estimates && plan.match_estimates) {
    if (std::string error = plan.match_estimates(plan.design); !error.empty()) return {2, error};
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
        return {2, "the id \"" + exercise.id + "\" is the name of the class set's file " + name};
      }
    }
  }

  // Every file, declared before anything is written.
  FileWriter writer(plan.out);
  std::vector<fs::path> files;
  for (const MakeExercise& exercise : plan.exercises) {
    for (MakeFormat* format : plan.formats) {
      for (const std::string& name : format->ExerciseFiles(exercise)) {
        files.push_back(exercise.folder / name);
      }
    }
  }
  for (MakeFormat* format : plan.formats) {
    for (const std::string& name : format->ClassFiles()) files.push_back(plan.out / name);
  }
  files.push_back(plan.out / "index.csv");
  for (const fs::path& file : files) {
    writer.Declare(file);
    std::error_code ec;
    const auto status = fs::symlink_status(file, ec);
    if (fs::exists(status) && (!plan.force || fs::is_directory(status))) {
      return {2,
              file.string() + " exists" +
                  (fs::is_directory(status) ? " and is a folder" : "; give --force to replace it")};
    }
  }
  std::error_code ec;
  fs::create_directories(plan.out, ec);
  if (ec || !fs::is_directory(plan.out)) {
    return {1, "cannot create the folder " + plan.out.string() +
                   (ec ? ": " + ec.message() : std::string(": a file of that name exists"))};
  }
  for (const MakeExercise& exercise : plan.exercises) {
    fs::create_directories(exercise.folder, ec);
    if (ec || !fs::is_directory(exercise.folder)) {
      return {1, "cannot create the folder " + exercise.folder.string() +
                     (ec ? ": " + ec.message() : std::string(": a file of that name exists"))};
    }
  }

  for (MakeFormat* format : plan.formats) {
    if (std::string error = format->Begin(writer); !error.empty()) return {1, error};
  }
  ProgressBar bar(err, show_progress, static_cast<int>(plan.exercises.size()));
  int done = 0;
  for (const MakeExercise& exercise : plan.exercises) {
    if (ClassSetResult r = ComputeExercise(plan, exercise); r.code != 0) return r;
    for (MakeFormat* format : plan.formats) {
      if (std::string error = format->Exercise(exercise, writer); !error.empty()) {
        return {1, error};
      }
    }
    bar.Update(++done);
  }
  bar.Clear();
  for (MakeFormat* format : plan.formats) {
    if (std::string error = format->End(writer); !error.empty()) return {1, error};
  }
  if (std::string error = writer.Write(plan.out, "index.csv", IndexCsv(plan, writer));
      !error.empty()) {
    return {1, error};
  }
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
  // The computations below the command write to the console only on a fatal
  // stop; a console of their own catches that text for the error message.
  ScriptedConsole sink;
  Console* previous = InstalledConsole();
  SetConsole(&sink);
  ClassSetResult result;
  try {
    result = MakeAll(plan, err, show_progress);
  } catch (const ProgramExit& e) {
    std::string text = e.message;
    for (int row = 25; text.empty() && row >= 1; --row) text = sink.Screen().RowTrimmed(row);
    result = {1, text.empty() ? "stopped" : text};
  } catch (const std::bad_alloc&) {
    result = {1, "out of memory"};
  }
  SetConsole(previous);
  return result;
}
