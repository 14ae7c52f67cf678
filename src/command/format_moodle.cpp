#include "command/format_moodle.h"

#include <cstdio>
#include <string>
#include <vector>

#include "command/shown_text.h"
#include "command/unicode_text.h"
#include "documents/csv_data.h"
#include "documents/design_words.h"
#include "documents/moodle_quiz.h"
#include "platform/text_dest.h"
#include "reports/exercise.h"

namespace {

// Why text cannot be a category of an XML quiz, or empty: it is not UTF-8,
// or holds a control character (XML 1.0 cannot hold most of them even
// escaped, and a line end or a tab has no place in a category's name) or one
// of the noncharacters U+FFFE and U+FFFF.
std::string XmlTextProblem(std::string_view text) {
  std::vector<char32_t> characters;
  size_t bad = 0;
  if (!DecodeUtf8(text, characters, bad)) return "is not valid UTF-8";
  for (char32_t c : characters) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF) {
      const std::string code = CodePointText(c);
      return std::string("holds the control character ") + code + ", which XML cannot hold";
    }
  }
  return {};
}

class MoodleFormat final : public MakeFormat {
 public:
  void AddOptions(CLI::Option_group& group) override {
    category_option_ = group.add_option(
        "--category", category_, "Moodle question category (default $course$/Kestra/<design>)");
    tolerance_option_ =
        group.add_option("--tolerance", tolerance_text_,
                         "tolerance of the F and MS blanks: an amount (0.05) or a percentage (2%)");
  }

  std::string Check(const MakeRequestView& /*request*/) override {
    if (!tolerance_text_.empty() ||
        (tolerance_option_ != nullptr && tolerance_option_->count() > 0)) {
      options_.tolerance = ParseTolerance(tolerance_text_);
      if (!options_.tolerance) {
        return "--tolerance: \"" + tolerance_text_ +
               "\" is not an amount (0.05) or a percentage (2%) of 0 or more";
      }
    }
    if (category_.find_first_not_of(" \t") == std::string::npos &&
        (!category_.empty() || (category_option_ != nullptr && category_option_->count() > 0))) {
      return "--category: the category name is empty";
    }
    if (std::string why = XmlTextProblem(category_); !why.empty()) {
      return "--category: \"" + ShownText(category_) + "\" " + why;
    }
    return {};
  }

  std::vector<std::string> ExerciseFiles(const MakeExercise& /*exercise*/) const override {
    return {};
  }
  std::vector<std::string> ClassFiles() const override { return {"quiz.xml"}; }

  // The quiz streams into its file from Begin to End.
  std::string Begin(const ::Exercise& ex, MakeOutput& out) override {
    std::string error;
    quiz_ = out.Open(out.Folder(), "quiz.xml", "\n", error);
    if (!quiz_) return error;
    WriteQuizStart(*quiz_, category_.empty() ? DefaultQuizCategory(ex) : category_);
    return {};
  }

  std::string Exercise(const ::Exercise& ex, const MakeExercise& exercise,
                       MakeOutput& out) override {
    // The attached files are the data files the csv formats write.
    // The question is named after the student: the id, and the name too.
    std::string who = exercise.id.empty() ? "exercise" : exercise.id;
    if (!exercise.name.empty()) who += " (" + exercise.name + ")";
    WriteQuizQuestion(
        ex, out.Part(*quiz_), "Kestra " + who + ": " + DesignShortName(ex),
        [&ex](TextDest& dest) { WriteLongCsv(ex, dest); },
        [&ex](TextDest& dest) { WriteWideCsv(ex, dest); }, options_);
    return {};
  }

  std::string End(const ::Exercise& /*ex*/, MakeOutput& /*out*/) override {
    WriteQuizEnd(*quiz_);
    std::string error = quiz_->Close();
    quiz_.reset();
    return error;
  }

 private:
  std::string category_;
  CLI::Option* category_option_ = nullptr;
  CLI::Option* tolerance_option_ = nullptr;
  std::string tolerance_text_;
  QuizOptions options_;
  std::unique_ptr<MakeFile> quiz_;
};

}  // namespace

std::unique_ptr<MakeFormat> CreateMoodleFormat() { return std::make_unique<MoodleFormat>(); }
