#include "command/format_moodle.h"

#include <string>

#include "documents/csv_data.h"
#include "documents/design_words.h"
#include "documents/moodle_quiz.h"
#include "platform/text_dest.h"

namespace {

class MoodleFormat final : public MakeFormat {
 public:
  void AddOptions(CLI::Option_group& group) override {
    group.add_option("--category", category_,
                     "Moodle question category (default $course$/Kestra/<design>)");
    group.add_option("--tolerance", tolerance_text_,
                     "tolerance of the F and MS blanks: an amount (0.05) or a percentage (2%)");
  }

  std::string Check(const MakeRequestView& /*request*/) override {
    if (!tolerance_text_.empty()) {
      options_.tolerance = ParseTolerance(tolerance_text_);
      if (!options_.tolerance) {
        return "--tolerance: \"" + tolerance_text_ +
               "\" is not an amount (0.05) or a percentage (2%) of 0 or more";
      }
    }
    if (category_.find_first_not_of(" \t") == std::string::npos && !category_.empty()) {
      return "--category: the category name is empty";
    }
    return {};
  }

  std::vector<std::string> ExerciseFiles(const MakeExercise& /*exercise*/) const override {
    return {};
  }
  std::vector<std::string> ClassFiles() const override { return {"quiz.xml"}; }

  // The quiz streams into its file from Begin to End.
  std::string Begin(MakeOutput& out) override {
    std::string error;
    quiz_ = out.Open(out.Folder(), "quiz.xml", "\n", error);
    if (!quiz_) return error;
    WriteQuizStart(*quiz_, category_.empty() ? DefaultQuizCategory() : category_);
    return {};
  }

  std::string Exercise(const MakeExercise& exercise, MakeOutput& /*out*/) override {
    // The attached files are the data files the csv formats write.
    const std::string who = exercise.id.empty() ? "exercise" : exercise.id;
    WriteQuizQuestion(*quiz_, "Kestra " + who + ": " + DesignShortName(), WriteLongCsv,
                      WriteWideCsv, options_);
    return {};
  }

  std::string End(MakeOutput& /*out*/) override {
    WriteQuizEnd(*quiz_);
    std::string error = quiz_->Close();
    quiz_.reset();
    return error;
  }

 private:
  std::string category_;
  std::string tolerance_text_;
  QuizOptions options_;
  std::unique_ptr<MakeFile> quiz_;
};

}  // namespace

std::unique_ptr<MakeFormat> CreateMoodleFormat() { return std::make_unique<MoodleFormat>(); }
