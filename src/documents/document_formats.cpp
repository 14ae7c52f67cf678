/*
 * Holds the table of document formats and the lookups the Teacher export makes in it.
 * ExportFormats filters the rows by key and run settings and sorts them by menu place;
 * ExportQuestion joins the words of that result, so the question and the offered list cannot
 * disagree. FindExportFormat goes from a key back to its row. WriteOneQuestionQuiz is the one
 * writer defined here, and the Moodle row points to it.
 */
#include "documents/document_formats.h"

#include <algorithm>

#include "documents/anova_csv.h"
#include "documents/csv_data.h"
#include "documents/design_words.h"
#include "documents/followup_csv.h"
#include "documents/moodle_quiz.h"
#include "documents/r_script.h"

const std::vector<DocumentFormat>& DocumentFormats() {
  // Built once and kept for the whole run, because the lookups below return pointers into this
  // vector. The values in each row follow the field order of DocumentFormat, so a field added or
  // moved there must be added or moved in every row.
  static const std::vector<DocumentFormat> kFormats = {
      {"text",
       "problem.txt and key.txt (data.txt and key.txt for a design file's data)",
       {"problem.txt", "key.txt"},
       {},
       0,
       nullptr,
       0,
       {},
       nullptr,
       OwnWriter::kProblemText, nullptr},
      {"moodle",
       "quiz.xml: a Moodle quiz, one cloze question per exercise",
       {},
       {"quiz.xml"},
       'M',
       "Moodle quiz",
       7,
       {"Name of Moodle quiz file: "},
       WriteOneQuestionQuiz,
       OwnWriter::kMoodleQuiz, nullptr},
      {"latex",
       "problem.tex and key.tex (LaTeX; kestra.sty beside them)",
       {"problem.tex", "key.tex", "kestra.sty"},
       {},
       'T',
       "Tex",
       8,
       {"Name of LaTeX problem sheet: ", "Name of LaTeX key: "},
       nullptr,
       OwnWriter::kLatex, nullptr},
      {"pdf",
       "problem.pdf and key.pdf (the LaTeX documents compiled; needs pdflatex)",
       {"problem.pdf", "key.pdf"},
       {},
       0,
       nullptr,
       0,
       {},
       nullptr,
       OwnWriter::kPdf, nullptr},
      {"booklet",
       "problems.pdf and keys.pdf: every sheet and every key of the class in one PDF each, "
       "for printing (needs pdflatex; with latex also problems.tex and keys.tex)",
       {},
       {"problems.pdf", "keys.pdf", "problems.tex", "keys.tex", "kestra.sty"},
       0,
       nullptr,
       0,
       {},
       nullptr,
       OwnWriter::kBooklet, nullptr},
      {"anova-csv",
       "anova.csv: the ANOVA table with effect sizes, exact p and sphericity",
       {"anova.csv"},
       {},
       'A',
       "Anova csv",
       5,
       {"Name of ANOVA CSV file: "},
       WriteAnovaCsv,
       OwnWriter::kNone, nullptr},
      {"followup-csv",
       "followup.csv: pairwise comparisons and simple effects, as R's emmeans gives them",
       {"followup.csv"},
       {},
       'F',
       "Followup",
       6,
       {"Name of follow-up CSV file: "},
       WriteFollowupCsv,
       OwnWriter::kNone, &RunSettings::Followup},
      {"csv-long",
       "data-long.csv: one row per score, for R's aov, afex and mixed models",
       {kLongCsvName},
       {},
       'L',
       "Long csv",
       1,
       {"Name of long CSV file: "},
       WriteLongCsv,
       OwnWriter::kNone, nullptr},
      {"csv-wide",
       "data-wide.csv: one row per subject, a column per within cell (JASP, jamovi)",
       {"data-wide.csv"},
       {},
       'W',
       "Wide csv",
       2,
       {"Name of wide CSV file: "},
       WriteWideCsv,
       OwnWriter::kNone, nullptr},
      {"sav",
       "data.sav: the wide layout as an SPSS file",
       {"data.sav"},
       {},
       'S',
       "Spss",
       3,
       {"Name of SPSS file: "},
       nullptr,
       OwnWriter::kSav, nullptr},
      {"r",
       "anova.R and data-long.csv: an R script that reproduces the key",
       {"anova.R", kLongCsvName},
       {},
       'R',
       "R script",
       4,
       {"Name of R script file: ", "Name of long CSV file: "},
       nullptr,
       OwnWriter::kRScript, nullptr},
  };
  return kFormats;
}

std::vector<const DocumentFormat*> ExportFormats(const RunSettings& run) {
  std::vector<const DocumentFormat*> offered;
  for (const DocumentFormat& format : DocumentFormats()) {
    // A key of 0 keeps a row off the export. offered_with is a pointer to a bool member of
    // RunSettings, so run.*format.offered_with reads that option: the followup-csv row appears
    // only when run.Followup is true, while rows with a null pointer need no option.
    if (format.letter != 0 && (format.offered_with == nullptr || run.*format.offered_with))
      offered.push_back(&format);
  }
  // The table's order serves the command line, so the question needs its own: anova-csv stands
  // before csv-long in the table, yet its place 5 puts it after csv-long's 1. Rows with equal
  // places would keep their table order.
  std::stable_sort(offered.begin(), offered.end(),
                   [](const DocumentFormat* a, const DocumentFormat* b) {
                     return a->menu_place < b->menu_place;
                   });
  return offered;
}

std::string ExportQuestion(const RunSettings& run) {
  const std::vector<const DocumentFormat*> offered = ExportFormats(run);
  std::string question;
  for (size_t i = 0; i < offered.size(); ++i) {
    // With three words the result is "a, b or c"; a single word gets no separator, since the first
    // is never preceded by one.
    if (i > 0) question += i + 1 == offered.size() ? " or " : ", ";
    question += offered[i]->menu_word;
  }
  return question;
}

// Searches the whole table without looking at the run settings, so a key is found even when its
// option is off. The match is exact: 'M' finds the Moodle row, 'm' does not.
const DocumentFormat* FindExportFormat(char letter) {
  for (const DocumentFormat& format : DocumentFormats()) {
    // Rows off the export hold 0 as their key, so without this test a letter of 0 would return the
    // first of them.
    if (letter != 0 && format.letter == letter) return &format;
  }
  return nullptr;
}

void WriteOneQuestionQuiz(const Exercise& ex, TextDest& dest) {
  // The two data files travel inside the quiz as attachments, so they are built in memory with CR
  // LF line ends of their own, whatever line end dest uses.
  StringDest data_long("\r\n"), data_wide("\r\n");
  WriteLongCsv(ex, data_long);
  WriteWideCsv(ex, data_wide);
  // The quiz is made with line feeds; the file ends each of its lines with
  // the destination's line end.
  StringDest quiz("\n");
  // The three calls must stay in this order: the start opens the quiz, the question goes inside
  // it, and the end closes it.
  WriteQuizStart(quiz, DefaultQuizCategory(ex));
  WriteQuizQuestion(ex, quiz, "Kestra: " + DesignShortName(ex), data_long.Text(), data_wide.Text(),
                    {});
  WriteQuizEnd(quiz);
  WriteLinesOf(dest, quiz.Text());
}
