// A class set as a Moodle quiz: one Moodle XML file with a category and one
// cloze ("embedded answers") question per exercise. Each question shows the
// design, the raw data as HTML tables and as two attached CSV files, and the
// corrected ANOVA table with a numeric blank for every df, SS, MS and F, so
// that Moodle marks the answers itself; the worked solution is the question's
// general feedback.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text_dest.h"
#include "reports/exercise.h"

/// How far an answer may lie from the key: an amount in the value's units,
/// or a percentage of the value.
struct Tolerance {
  double amount = 0.0;
  bool relative = false;  ///< amount is a percentage of the value

  /// The absolute tolerance for a key value.
  double For(double value) const;
};

/// "0.05" (absolute) or "2%" (relative); nullopt for anything else,
/// negative amounts, and amounts that are not finite.
std::optional<Tolerance> ParseTolerance(std::string_view text);

struct QuizOptions {
  /// Tolerance of the F and MS blanks; without it F has 0.01 and MS half a
  /// unit of its last shown decimal.
  std::optional<Tolerance> tolerance;
};

/// The category of a class set of the current design when none is given:
/// "$course$/Kestra/" and the design's short name.
std::string DefaultQuizCategory(const Exercise& ex);

/// The XML declaration, the opening of the quiz and the category question.
void WriteQuizStart(TextDest& dest, const std::string& category);

/// Writes an attached file's bytes (a data file, lines ended by CR LF).
using QuizFileWriter = std::function<void(TextDest&)>;

/// One cloze question for the exercise the model state holds (its data
/// computed), named `name`, streamed into dest as it is formed; data_long
/// and data_wide write the exercise's data-long.csv and data-wide.csv,
/// attached to the question.
void WriteQuizQuestion(const Exercise& ex, TextDest& dest, const std::string& name,
                       const QuizFileWriter& data_long, const QuizFileWriter& data_wide,
                       const QuizOptions& options);

/// The same with the attached files' texts given whole.
void WriteQuizQuestion(const Exercise& ex, TextDest& dest, const std::string& name,
                       std::string_view data_long, std::string_view data_wide,
                       const QuizOptions& options);

/// The end of the quiz.
void WriteQuizEnd(TextDest& dest);
