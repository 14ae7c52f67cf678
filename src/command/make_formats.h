// The formats of `kestra make --format LIST`: the command line's view of the
// format table (documents/document_formats.h), whose order is the rule (the
// order of `--help` and of the writers' calls); each row gives a name, a help
// text and the writer.
//
// How a class set is made: the command checks its arguments, builds the
// model of the design, calls Begin of every chosen format, then for each
// exercise makes a fresh exercise state on the thread that makes it (the
// settings applied, the model built, the data set of its seeds or of a design
// file computed), calls Exercise of every chosen format and adds the
// exercise's row to index.csv; last it calls End of every chosen format.
// With --jobs N the exercises are made N at once, each into memory, and
// written in roster order, so that the files are the same for every N.
//
// To add a format:
//   1. Write the file's text in documents/ (it reads the model state).
//   2. Add one row to the format table (documents/document_formats.cpp):
//      name, help, files, the Teacher export's key, word and questions when
//      it offers the format, and the writer. A format that is one text file
//      per exercise is done: its row's writer writes it.
//   3. Only a format of another shape (several files, bytes, one file for the
//      whole class, options of its own) needs a writer derived from MakeFormat
//      (in command/, e.g. command/format_data.cpp): ExerciseFiles and Exercise,
//      and if needed ClassFiles, Begin, End, AddOptions, Check; its row names
//      the shape (OwnWriter) and kOwnFormats in make_formats.cpp its factory.
//   4. The maker page (web/make.html) offers every row; a format that needs
//      a program or library a browser has not is named, with the reason, in
//      kUnavailable of src/web_make_main.cpp.
// Files go through MakeOutput (Write, or Open for a file written over
// several calls), never opened by the writer itself: the output writes them
// into the class set's staging folder, which takes the place of --out only
// when every file is written, and index.csv lists every file written. A
// document streams into the file as it is written, so that none is held
// whole in memory. Every name a writer writes must be listed beforehand by
// ExerciseFiles or ClassFiles (a name that is not is refused when opened).
#pragma once

#include <CLI/CLI.hpp>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_dest.h"
#include "reports/exercise.h"

/// One exercise of a class set.
struct MakeExercise {
  std::string id;  ///< the student's id; empty for a single exercise
  /// The seeds of its random values; none for a Teacher data set whose
  /// design file draws nothing at random.
  std::optional<std::array<int, 3>> seeds;
  std::filesystem::path folder;  ///< where its files go (--out itself for a single exercise)
  bool teacher = false;          ///< the values come from a design file
  std::string name = {};         ///< the student's name from the roster; may be empty
};

/// A file being written: its text goes to the file as it comes.
class MakeFile : public TextDest {
 public:
  /// Ends the file: an error text naming the file and the system's reason,
  /// or empty.
  virtual std::string Close() = 0;
};

/// Where the writers put their files.
class MakeOutput {
 public:
  /// Writes a document into a destination; returns an error text or empty.
  using Writer = std::function<std::string(TextDest&)>;

  virtual ~MakeOutput() = default;
  /// The output folder (--out), where class-wide files go.
  virtual const std::filesystem::path& Folder() const = 0;
  /// Opens file `name` in `folder` (an exercise's folder or Folder()), lines
  /// ended by line_end (CR LF for the program's text files; bytes that end
  /// no line take any). Returns the file, or null and the error text.
  virtual std::unique_ptr<MakeFile> Open(const std::filesystem::path& folder,
                                         const std::string& name, std::string_view line_end,
                                         std::string& error) = 0;
  /// Opens the file, lets write write it, and closes it. Returns an error
  /// text naming the file, or empty.
  std::string Write(const std::filesystem::path& folder, const std::string& name,
                    std::string_view line_end, const Writer& write);
  /// Writes bytes as they are as the file.
  std::string Write(const std::filesystem::path& folder, const std::string& name,
                    std::string_view contents);
  /// Where an exercise writes its part of a class-wide file that Begin
  /// opened (file): the file itself when the exercises are written one by
  /// one, or a buffer that goes to the file after the parts of the
  /// exercises before it, when they are made at once.
  virtual TextDest& Part(TextDest& file) { return file; }
};

/// What a format's Check may look at.
struct MakeRequestView {
  bool teacher = false;  ///< a Teacher data set from a design file
  size_t exercises = 0;  ///< number of exercises
  /// The words of every chosen format (a format may add files of its own
  /// when another is chosen too).
  std::vector<std::string> chosen = {};
  /// The exercises in roster order (a format that lists the class).
  const std::vector<MakeExercise>* exercises_made = nullptr;
  bool letter_paper = false;  ///< --paper letter: the LaTeX documents on US letter
  bool answer_space = false;  ///< --answer-space: an empty ANOVA table on the problem sheet
};

/// A format's writer. One object per row lives for the whole command.
class MakeFormat {
 public:
  virtual ~MakeFormat() = default;
  /// Adds the format's own options to its group of the command line (called
  /// for every format before parsing, so --help lists them). Giving one of
  /// them without choosing the format is an error.
  virtual void AddOptions(CLI::Option_group& /*group*/) {}
  /// After parsing, for a chosen format: why its options or the request do
  /// not suit it (exit code 2), or empty.
  virtual std::string Check(const MakeRequestView& /*request*/) { return {}; }
  /// Names of the files Exercise writes into the exercise's folder.
  virtual std::vector<std::string> ExerciseFiles(const MakeExercise& exercise) const = 0;
  /// Names of the files Begin or End write into the output folder.
  virtual std::vector<std::string> ClassFiles() const { return {}; }
  /// Before the first exercise, with the class set's exercise: its settings
  /// applied and its design set (counts and levels), its model not built.
  /// Returns an error text, or empty.
  virtual std::string Begin(const ::Exercise& /*ex*/, MakeOutput& /*out*/) { return {}; }
  /// For one exercise: ex holds its settings, built model and computed
  /// data set. Called on several threads at once for different exercises: it
  /// writes only through out (a class-wide file through out.Part) and
  /// changes nothing of the writer's own.
  virtual std::string Exercise(const ::Exercise& ex, const MakeExercise& exercise,
                               MakeOutput& out) = 0;
  /// After the last exercise, with the class set's exercise as for Begin.
  virtual std::string End(const ::Exercise& /*ex*/, MakeOutput& /*out*/) { return {}; }
};

struct DocumentFormat;

struct MakeFormatRow {
  const char* name;  ///< the word of --format
  const char* help;  ///< one line for --help
  std::function<std::unique_ptr<MakeFormat>()> create;
  const DocumentFormat* format;  ///< its row of the format table
};

/// Every format, in the order of --help and of the calls.
const std::vector<MakeFormatRow>& MakeFormats();

/// The format named `name`, or nullptr.
const MakeFormatRow* FindMakeFormat(std::string_view name);
