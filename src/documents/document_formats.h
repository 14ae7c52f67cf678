// The formats of the documents Kestra writes for people and other programs,
// one row each: the Teacher export X and `kestra make --format` are two
// views of this table, so that a new format is one row.
//
// A row says what the command line calls the format and writes (its word,
// its --help line, its files), what the Teacher export offers (its key, its
// word in the export question and that question's place, the questions for
// the file names) and how the document is written. A format that is one
// text file of the current data set gives its writer (`write`): the command
// line writes that file into every exercise's folder, the export asks for
// its name and writes it, and nothing else is needed. A format of several
// files, of bytes or of the whole class names the writer of its own that
// each front end keeps for that shape (`own_writer`). A row may give both:
// the export then writes the one file and the command line uses its own
// writer (the Moodle quiz: a quiz of one question from the export, one quiz
// of the whole class from the command line). So the export writes a row by
// `write` when it has one, the command line by `write` when the row names no
// writer of its own.
#pragma once

#include <string>
#include <vector>

#include "platform/text_dest.h"
#include "reports/exercise.h"

/// The writers the front ends keep for formats that are more than one text
/// file of the current data set.
enum class OwnWriter {
  kNone,         ///< `write` alone: one text file, lines ended by CR LF
  kProblemText,  ///< problem.txt (data.txt for a design file's data) and key.txt
  kMoodleQuiz,   ///< the command line: one quiz of the whole class set
  kLatex,        ///< problem.tex and key.tex with kestra.sty beside them
  kPdf,          ///< the LaTeX documents compiled
  kBooklet,      ///< the command line: the class's sheets and keys in two PDFs
  kSav,          ///< an SPSS file: bytes, removed when it cannot be written whole
  kRScript,      ///< the R script with the long CSV it reads beside it
};

struct DocumentFormat {
  const char* name;  ///< the word of --format
  const char* help;  ///< its line of --help
  /// Files written into each exercise's folder, and into the class set's
  /// folder, by the command line.
  std::vector<std::string> exercise_files;
  std::vector<std::string> class_files;
  char letter;                     ///< its key at the Teacher export, 0 when not offered there
  const char* menu_word;           ///< its word in the export question (starting with the key)
  int menu_place;                  ///< its place in the export question, 1 first
  std::vector<const char*> asked;  ///< the export's questions for file names, in order
  /// The document as one text file of the current data set, or null.
  void (*write)(const Exercise& ex, TextDest& dest);
  OwnWriter own_writer;  ///< a writer of the front end's own, or kNone
  /// The option word the Teacher export offers it with, or null: offered
  /// always (a format of an option's report stays off the question without it).
  bool RunSettings::*offered_with;
};

/// Every format, in the order of --help and of the command line's calls.
const std::vector<DocumentFormat>& DocumentFormats();

/// The formats the Teacher export offers with these settings, in the order
/// of its question.
std::vector<const DocumentFormat*> ExportFormats(const RunSettings& run);

/// The export question: the words of ExportFormats() joined by ", " and a
/// last " or ".
std::string ExportQuestion(const RunSettings& run);

/// The format whose export key is `letter`, or nullptr.
const DocumentFormat* FindExportFormat(char letter);

/// The current data set as a Moodle quiz of one question, with its two data
/// files attached (the export's quiz file; the command line writes one quiz
/// for the whole class).
void WriteOneQuestionQuiz(const Exercise& ex, TextDest& dest);
