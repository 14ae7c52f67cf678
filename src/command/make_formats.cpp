#include "command/make_formats.h"

#include "command/format_booklet.h"
#include "command/format_data.h"
#include "command/format_moodle.h"
#include "command/latex_formats.h"
#include "documents/anova_csv.h"
#include "documents/document_formats.h"
#include "documents/student_sections.h"
#include "platform/text_dest.h"
#include "reports/exercise.h"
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

  std::string Exercise(const ::Exercise& ex, const MakeExercise& exercise,
                       MakeOutput& out) override {
    std::string error =
        out.Write(exercise.folder, ExerciseFiles(exercise)[0], "\r\n", [&](TextDest& problem) {
          if (exercise.teacher) {
            WriteNamesLegend(ex, problem);
            WriteRawData(ex, problem, false);
          } else {
            WriteProblemSheet(ex, problem, exercise.id, exercise.name);
          }
          return std::string();
        });
    if (error.empty()) {
      error = out.Write(exercise.folder, "key.txt", "\r\n", [&ex](TextDest& key) {
        // The key keeps the letters of the solution; the legend names them.
        WriteNamesLegend(ex, key);
        WriteSolutionSection(ex, key);
        return std::string();
      });
    }
    return error;
  }
};

// The command line's own forms of one-file formats, by the row's writer:
// its anova.csv has the name column.
struct MakeWriter {
  void (*write)(const Exercise&, TextDest&);
  void (*make_write)(const Exercise&, TextDest&);
};

constexpr MakeWriter kMakeWriters[] = {
    {WriteAnovaCsv, WriteNamedAnovaCsv},
};

// A format that is one text file per exercise, written by its row's writer
// (lines ended by CR LF, as every text file of the program).
class OneFileFormat final : public MakeFormat {
 public:
  explicit OneFileFormat(const DocumentFormat& format) : format_(format), write_(format.write) {
    for (const MakeWriter& writer : kMakeWriters)
      if (writer.write == format.write) write_ = writer.make_write;
  }
  std::vector<std::string> ExerciseFiles(const MakeExercise& /*exercise*/) const override {
    return format_.exercise_files;
  }
  std::string Exercise(const ::Exercise& ex, const MakeExercise& exercise,
                       MakeOutput& out) override {
    return out.Write(exercise.folder, format_.exercise_files.at(0), "\r\n", [&](TextDest& dest) {
      write_(ex, dest);
      return std::string();
    });
  }

 private:
  const DocumentFormat& format_;
  void (*write_)(const ::Exercise&, TextDest&);  ///< the row's writer, or make's own form
};

template <typename Format>
std::unique_ptr<MakeFormat> Create() {
  return std::make_unique<Format>();
}

// The command line's writers of the formats that are not one text file per
// exercise, by the shape the format's row names.
struct OwnFormat {
  OwnWriter shape;
  std::unique_ptr<MakeFormat> (*create)();
};

constexpr OwnFormat kOwnFormats[] = {
    {OwnWriter::kProblemText, Create<TextFormat>}, {OwnWriter::kMoodleQuiz, CreateMoodleFormat},
    {OwnWriter::kLatex, CreateLatexFormat},        {OwnWriter::kPdf, CreatePdfFormat},
    {OwnWriter::kBooklet, CreateBookletFormat},    {OwnWriter::kSav, CreateSavFormat},
    {OwnWriter::kRScript, CreateRScriptFormat},
};

std::function<std::unique_ptr<MakeFormat>()> FactoryOf(const DocumentFormat& format) {
  for (const OwnFormat& own : kOwnFormats) {
    if (own.shape == format.own_writer) return own.create;
  }
  return [&format]() -> std::unique_ptr<MakeFormat> {
    return std::make_unique<OneFileFormat>(format);
  };
}

}  // namespace

const std::vector<MakeFormatRow>& MakeFormats() {
  static const std::vector<MakeFormatRow> kMakeFormats = [] {
    std::vector<MakeFormatRow> rows;
    for (const DocumentFormat& format : DocumentFormats()) {
      rows.push_back({format.name, format.help, FactoryOf(format), &format});
    }
    return rows;
  }();
  return kMakeFormats;
}

const MakeFormatRow* FindMakeFormat(std::string_view name) {
  for (const auto& row : MakeFormats()) {
    if (name == row.name) return &row;
  }
  return nullptr;
}
