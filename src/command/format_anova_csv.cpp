/*
 * Adds to the make command a format that writes one anova.csv into each exercise's folder, with
 * CRLF line ends and the content left to WriteAnovaCsv.
 */
#include "command/format_anova_csv.h"

#include <string>
#include <vector>

#include "documents/anova_csv.h"
#include "platform/text_dest.h"

namespace {

class AnovaCsvFormat final : public MakeFormat {
 public:
  // Exercise writes under this same name; change both together.
  std::vector<std::string> ExerciseFiles(const MakeExercise& /*exercise*/) const override {
    return {"anova.csv"};
  }

  std::string Exercise(const MakeExercise& exercise, MakeOutput& out) override {
    return out.Write(exercise.folder, "anova.csv", "\r\n", [](TextDest& csv) {
      WriteAnovaCsv(csv);
      return std::string();
    });
  }
};

}  // namespace

std::unique_ptr<MakeFormat> CreateAnovaCsvFormat() { return std::make_unique<AnovaCsvFormat>(); }
