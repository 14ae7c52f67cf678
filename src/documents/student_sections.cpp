/*
 * Builds the text sheet and key sections by writing fixed headings around reports and wordings
 * that other modules supply, straight to the caller's destination in reading order. The sheet
 * reuses the problem section and the legend, so a change to either also shows in the sheet. Only
 * prose goes through the wrapping helper; the raw data listing keeps its own line widths.
 */
#include "documents/student_sections.h"

#include <algorithm>
#include <string>
#include <vector>

#include "documents/design_words.h"
#include "documents/exercise_questions.h"
#include "documents/latex_documents.h"
#include "reports/report_switches.h"

namespace {

constexpr size_t kSheetColumns = 78;

/// Writes text as lines of at most kSheetColumns, broken at blanks: the
/// first line starts with `first`, the others with `indent`. A word longer
/// than a line stands on a line of its own.
void WriteWrapped(TextDest& dest, const std::string& first, const std::string& indent,
                  const std::string& text) {
  std::string line = first;
  bool empty = true;  // no word on the line yet
  size_t at = 0;
  while (at < text.size()) {
    // With no blank left, find returns npos and min makes it text.size(); at then passes the end
    // and the loop stops.
    const size_t end = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    // Blanks in a row give empty words, so a run of them prints as one.
    if (word.empty()) continue;
    // The prefix counts towards the width, in bytes: after 70 bytes a 7-letter word fits (78), an
    // 8-letter one starts a new line. Testing empty first keeps an overlong word from leaving a
    // line with only the prefix.
    if (!empty && line.size() + 1 + word.size() > kSheetColumns) {
      dest.WriteLn(line);
      line = indent;
      empty = true;
    }
    line += (empty ? "" : " ") + word;
    empty = false;
  }
  dest.WriteLn(line);
}

}  // namespace

void WriteProblemSection(const Exercise& ex, TextDest& dest) {
  dest.WriteLn("**************** PROBLEM: ****************");
  WriteProblem(ex, dest, false);
  dest.LineEnd();
}

void WriteSolutionSection(const Exercise& ex, TextDest& dest) {
  dest.WriteLn("**************** SOLUTION: ****************");
  WriteSolution(ex, dest, false);
}

void WriteNamesLegend(const Exercise& ex, TextDest& dest) {
  const std::vector<std::string> lines = NamesLegend(ex.names, ex.model.NumFactors);
  for (const std::string& line : lines) WriteWrapped(dest, "", "    ", line);
  // Without names there are no lines, and then no stray empty line either.
  if (!lines.empty()) dest.LineEnd();
}

void WriteProblemSheet(const Exercise& ex, TextDest& dest, const std::string& id,
                       const std::string& name) {
  dest.WriteLn("ANOVA exercise");
  if (!name.empty()) dest.WriteLn("Name: " + name);
  const std::string exercise = "Exercise: " + ExerciseCode(ex);
  const std::string student = id.empty() ? "" : "Student: " + id;
  // Both share a line only if they fit with the four blanks between them: beside an 18-byte
  // exercise text the student text may take 56.
  if (student.empty()) {
    dest.WriteLn(exercise);
  } else if (student.size() + 4 + exercise.size() <= kSheetColumns) {
    dest.WriteLn(student + "    " + exercise);
  } else {
    dest.WriteLn(student);
    dest.WriteLn(exercise);
  }
  dest.LineEnd();
  if (!ex.names.scenario.empty()) {
    WriteWrapped(dest, "", "", ex.names.scenario);
    dest.LineEnd();
  }
  WriteWrapped(dest, "Design: ", "", DesignInWords(ex) + ".");
  dest.LineEnd();
  WriteNamesLegend(ex, dest);
  WriteProblemSection(ex, dest);
  dest.WriteLn("Questions:");
  const std::vector<std::string> questions = ExerciseQuestions(ex, QuestionForm::kText);
  for (size_t q = 0; q < questions.size(); ++q) {
    // The indent is as wide as the number, 3 for "1. " and 4 for "10. ", so continued lines align
    // under the question's text.
    const std::string number = std::to_string(q + 1) + ". ";
    WriteWrapped(dest, number, std::string(number.size(), ' '), questions[q]);
  }
}
