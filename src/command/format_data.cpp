#include "command/format_data.h"

#include <string>
#include <vector>

#include "documents/csv_data.h"
#include "documents/r_script.h"
#include "documents/sav_file.h"
#include "platform/text_dest.h"

namespace {

// Text files of the program end their lines with CR LF.
template <void (*Writer)(TextDest&)>
std::string Text() {
  StringDest dest("\r\n");
  Writer(dest);
  return dest.Text();
}

void WriteScript(TextDest& dest) { WriteAnovaScript(dest, kLongCsvName); }

// One file per exercise, written by a text writer.
template <void (*Writer)(TextDest&)>
class TextFileFormat final : public MakeFormat {
 public:
  explicit TextFileFormat(const char* name) : name_(name) {}
  std::vector<std::string> ExerciseFiles(const MakeExercise& /*exercise*/) const override {
    return {name_};
  }
  std::string Exercise(const MakeExercise& exercise, MakeOutput& out) override {
    return out.Write(exercise.folder, name_, Text<Writer>());
  }

 private:
  const char* name_;
};

class SavFormat final : public MakeFormat {
 public:
  std::vector<std::string> ExerciseFiles(const MakeExercise& /*exercise*/) const override {
    return {"data.sav"};
  }
  std::string Exercise(const MakeExercise& exercise, MakeOutput& out) override {
    StringDest bytes;  // the writer never ends a line
    if (std::string reason = WriteSavData(bytes); !reason.empty()) {
      return (exercise.folder / "data.sav").string() + ": " + reason;
    }
    return out.Write(exercise.folder, "data.sav", bytes.Text());
  }
};

class RScriptFormat final : public MakeFormat {
 public:
  std::vector<std::string> ExerciseFiles(const MakeExercise& /*exercise*/) const override {
    return {"anova.R", kLongCsvName};
  }
  std::string Exercise(const MakeExercise& exercise, MakeOutput& out) override {
    std::string error = out.Write(exercise.folder, kLongCsvName, Text<WriteLongCsv>());
    if (error.empty()) error = out.Write(exercise.folder, "anova.R", Text<WriteScript>());
    return error;
  }
};

}  // namespace

std::unique_ptr<MakeFormat> CreateLongCsvFormat() {
  return std::make_unique<TextFileFormat<WriteLongCsv>>(kLongCsvName);
}

std::unique_ptr<MakeFormat> CreateWideCsvFormat() {
  return std::make_unique<TextFileFormat<WriteWideCsv>>("data-wide.csv");
}

std::unique_ptr<MakeFormat> CreateSavFormat() { return std::make_unique<SavFormat>(); }

std::unique_ptr<MakeFormat> CreateRScriptFormat() { return std::make_unique<RScriptFormat>(); }
