/*
 * Supplies two output formats for an exercise: a single SPSS file, and an R script with the long
 * CSV it reads. Each class lists its file names in ExerciseFiles and writes the same names in
 * Exercise, so the two must change together. Errors travel as strings, empty for success.
 */
#include "command/format_data.h"

#include <string>
#include <vector>

#include "documents/csv_data.h"
#include "documents/r_script.h"
#include "documents/sav_file.h"
#include "platform/text_dest.h"
#include "reports/exercise.h"

namespace {

// Text files of the program end their lines with CR LF.
template <void (*Writer)(const Exercise&, TextDest&)>
std::string WriteText(const Exercise& ex, MakeOutput& out, const std::filesystem::path& folder,
                      const std::string& name) {
  return out.Write(folder, name, "\r\n", [&ex](TextDest& dest) {
    Writer(ex, dest);
    return std::string();
  });
}

// Binds the CSV name so that the script writer fits WriteText's two-argument Writer parameter.
void WriteScript(const Exercise& ex, TextDest& dest) { WriteAnovaScript(ex, dest, kLongCsvName); }

class SavFormat final : public MakeFormat {
 public:
  std::vector<std::string> ExerciseFiles(const MakeExercise& /*exercise*/) const override {
    return {"data.sav"};
  }
  std::string Exercise(const ::Exercise& ex, const MakeExercise& exercise,
                       MakeOutput& out) override {
    // The writer never ends a line.
    return out.Write(exercise.folder, "data.sav", "\n", [&](TextDest& bytes) {
      std::string reason = WriteSavData(ex, bytes);
      // WriteSavData gets no path, so the file's path is put before its reason here; an empty
      // reason stays empty to mean success.
      return reason.empty() ? reason : (exercise.folder / "data.sav").string() + ": " + reason;
    });
  }
};

class RScriptFormat final : public MakeFormat {
 public:
  std::vector<std::string> ExerciseFiles(const MakeExercise& /*exercise*/) const override {
    return {"anova.R", kLongCsvName};
  }
  std::string Exercise(const ::Exercise& ex, const MakeExercise& exercise,
                       MakeOutput& out) override {
    // The CSV goes first; if it fails, its error is returned and no script is written.
    std::string error = WriteText<WriteLongCsv>(ex, out, exercise.folder, kLongCsvName);
    if (error.empty()) error = WriteText<WriteScript>(ex, out, exercise.folder, "anova.R");
    return error;
  }
};

}  // namespace

std::unique_ptr<MakeFormat> CreateSavFormat() { return std::make_unique<SavFormat>(); }

std::unique_ptr<MakeFormat> CreateRScriptFormat() { return std::make_unique<RScriptFormat>(); }
