#include "command/format_data.h"

#include <string>
#include <vector>

#include "documents/csv_data.h"
#include "documents/r_script.h"
#include "documents/sav_file.h"
#include "platform/text_dest.h"

namespace {

// Text files of the program end their lines with CR LF.

class SavFormat final : public MakeFormat {
 public:
  std::vector<std::string> ExerciseFiles(const MakeExercise& /*exercise*/) const override {
    return {"data.sav"};
  }
  std::string Exercise(const MakeExercise& exercise, MakeOutput& out) override {
    // The writer never ends a line.
    return out.Write(exercise.folder, "data.sav", "\n", [&](TextDest& bytes) {
      std::string reason = WriteSavData(bytes, exercise.Names());
      return reason.empty() ? reason : (exercise.folder / "data.sav").string() + ": " + reason;
    });
  }
};

class RScriptFormat final : public MakeFormat {
 public:
  std::vector<std::string> ExerciseFiles(const MakeExercise& /*exercise*/) const override {
    return {"anova.R", kLongCsvName};
  }
  std::string Exercise(const MakeExercise& exercise, MakeOutput& out) override {
    const DesignNames& names = exercise.Names();
    std::string error = out.Write(exercise.folder, kLongCsvName, "\r\n", [&](TextDest& dest) {
      WriteLongCsv(dest, names);
      return std::string();
    });
    if (error.empty()) {
      error = out.Write(exercise.folder, "anova.R", "\r\n", [&](TextDest& dest) {
        WriteAnovaScript(dest, kLongCsvName, names);
        return std::string();
      });
    }
    return error;
  }
};

}  // namespace

std::unique_ptr<MakeFormat> CreateSavFormat() { return std::make_unique<SavFormat>(); }

std::unique_ptr<MakeFormat> CreateRScriptFormat() { return std::make_unique<RScriptFormat>(); }
