#include "command/make_formats.h"

#include "command/format_anova_csv.h"
#include "command/format_data.h"
#include "command/format_moodle.h"
#include "command/latex_formats.h"
#include "documents/student_sections.h"
#include "platform/text_dest.h"
#include "reports/raw_data.h"

std::string MakeOutput::Write(const std::filesystem::path& folder, const std::string& name,
                              std::string_view line_end, const Writer& write) {
  std::string error;
  std::unique_ptr<MakeFile> file = Open(folder, name, line_end, error);
  if (!file) return error;
  error = write(*file);
  std::string closed = file->Close();
  return error.empty() ? closed : error;
}

std::string MakeOutput::Write(const std::filesystem::path& folder, const std::string& name,
                              std::string_view contents) {
  return Write(folder, name, "\n", [&](TextDest& dest) {
    dest.Write(contents);
    return std::string();
  });
}

namespace {

// text: the problem sheet (the student, the exercise code, the design in
// words, the PROBLEM section of the Student save file and the questions) and
// the key (its SOLUTION section); for a Teacher data set the raw data and the
// key.
class TextFormat final : public MakeFormat {
 public:
  std::vector<std::string> ExerciseFiles(const MakeExercise& exercise) const override {
    return {exercise.teacher ? "data.txt" : "problem.txt", "key.txt"};
  }

  std::string Exercise(const MakeExercise& exercise, MakeOutput& out) override {
    std::string error =
        out.Write(exercise.folder, ExerciseFiles(exercise)[0], "\r\n", [&](TextDest& problem) {
          if (exercise.teacher) {
            WriteRawData(problem, false);
          } else {
            WriteProblemSheet(problem, exercise.id);
          }
          return std::string();
        });
    if (error.empty()) {
      error = out.Write(exercise.folder, "key.txt", "\r\n", [](TextDest& key) {
        WriteSolutionSection(key);
        return std::string();
      });
    }
    return error;
  }
};

template <typename Format>
std::unique_ptr<MakeFormat> Create() {
  return std::make_unique<Format>();
}

}  // namespace

const std::vector<MakeFormatRow>& MakeFormats() {
  static const std::vector<MakeFormatRow> kMakeFormats = {
      {"text", "problem.txt and key.txt (data.txt and key.txt for a design file's data)",
       Create<TextFormat>},
      {"moodle", "quiz.xml: a Moodle quiz, one cloze question per exercise", CreateMoodleFormat},
      {"latex", "problem.tex and key.tex (LaTeX; kestra.sty beside them)", CreateLatexFormat},
      {"pdf", "problem.pdf and key.pdf (the LaTeX documents compiled; needs pdflatex)",
       CreatePdfFormat},
      {"anova-csv", "anova.csv: the ANOVA table with effect sizes, exact p and sphericity",
       CreateAnovaCsvFormat},
      {"csv-long", "data-long.csv: one row per score, for R's aov, afex and mixed models",
       CreateLongCsvFormat},
      {"csv-wide", "data-wide.csv: one row per subject, a column per within cell (JASP, jamovi)",
       CreateWideCsvFormat},
      {"sav", "data.sav: the wide layout as an SPSS file", CreateSavFormat},
      {"r", "anova.R and data-long.csv: an R script that reproduces the key", CreateRScriptFormat},
  };
  return kMakeFormats;
}

const MakeFormatRow* FindMakeFormat(std::string_view name) {
  for (const auto& row : MakeFormats()) {
    if (name == row.name) return &row;
  }
  return nullptr;
}
