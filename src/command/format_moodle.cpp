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

  std::string Begin(MakeOutput& /*out*/) override {
    WriteQuizStart(quiz_, category_.empty() ? DefaultQuizCategory() : category_);
    return {};
  }

  std::string Exercise(const MakeExercise& exercise, MakeOutput& /*out*/) override {
    // The attached files are the data files the csv formats write.
    StringDest data_long("\r\n"), data_wide("\r\n");
    WriteLongCsv(data_long);
    WriteWideCsv(data_wide);
    const std::string who = exercise.id.empty() ? "exercise" : exercise.id;
    WriteQuizQuestion(quiz_, "Kestra " + who + ": " + DesignShortName(), data_long.Text(),
                      data_wide.Text(), options_);
    return {};
  }

  std::string End(MakeOutput& out) override {
    WriteQuizEnd(quiz_);
    return out.Write(out.Folder(), "quiz.xml", quiz_.Text());
  }

 private:
  std::string category_;
  std::string tolerance_text_;
  QuizOptions options_;
  StringDest quiz_{"\n"};
};

}  // namespace

std::unique_ptr<MakeFormat> CreateMoodleFormat() { return std::make_unique<MoodleFormat>(); }
