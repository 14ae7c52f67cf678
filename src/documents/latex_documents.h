// Complete LaTeX documents of one exercise: the problem sheet (the design in
// words, the raw data as a table, the questions) and the answer key (every
// part of the Student solution, the option words honoured), both made from
// the current data set with the kestra package; and their compilation to PDF
// with pdflatex.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "model/factor_names.h"
#include "platform/text_dest.h"
#include "reports/exercise.h"

class InflatedFormat;

/// The paper the documents are set for.
enum class LatexPaper { kA4, kLetter };

/// Who and what a sheet is for.
struct LatexSheet {
  std::string id;  ///< the student's id; empty for a single exercise
  /// The seeds of the random values, shown on the key only; none for a data
  /// set that was not drawn at random.
  std::optional<std::array<int, 3>> seeds;
  /// The id as LaTeX text when it holds a character outside ASCII (accent
  /// commands); the documents then load the T1 encoding and the Latin Modern
  /// fonts. Empty for an ASCII id, which is written as it stands.
  std::string id_tex = {};
  /// The student's name as LaTeX text (escaped, accents as commands); empty
  /// when the roster gives none. Printed beside the id.
  std::string name_tex = {};
  std::string name = {};  ///< the name as it stands (for the room it takes)
  /// The name needs the T1 encoding and the Latin Modern fonts.
  bool name_t1 = false;
  LatexPaper paper = LatexPaper::kA4;
  /// The problem sheet ends with an empty ANOVA table to fill in by hand.
  bool answer_space = false;
  /// The design's names as LaTeX text (the command line's LatexNames); none
  /// when null. Names too load the T1 encoding and the Latin Modern fonts.
  const DesignNames* names = nullptr;
};

/// The preamble of a document up to and without \markright: the class, the
/// paper, the encoding and fonts (T1 and Latin Modern when t1), the kestra
/// package and the page layout.
std::string LatexPreambleHead(LatexPaper paper, bool t1);

/// The running head of a sheet's pages: the student, the exercise code and
/// what (Problem, Key), as \markright.
std::string SheetMark(const Exercise& ex, const LatexSheet& sheet, const std::string& what);

/// The term macros of the exercise's design and the \keeprows macro of the
/// key's decomposition tables, for a preamble.
std::string LatexDesignMacros(const Exercise& ex);

/// The body of a problem sheet (from its title to its questions) and of a
/// key, for a document that holds several sheets: the key's decomposition
/// needs \keeprows defined in the preamble (LatexDesignMacros).
void WriteProblemBody(const Exercise& ex, TextDest& dest, const LatexSheet& sheet);
void WriteKeyBody(const Exercise& ex, TextDest& dest, const LatexSheet& sheet);

/// A code of the current data set, the same on its problem sheet and its key
/// (8 hexadecimal digits made from the design and the scores), so that a sheet
/// and its key can be matched without showing the seeds.
std::string ExerciseCode(const Exercise& ex);

/// problem.tex of the current data set (lines ended by a line feed).
std::string ProblemTex(const Exercise& ex, const LatexSheet& sheet);

/// key.tex of the current data set (lines ended by a line feed).
std::string KeyTex(const Exercise& ex, const LatexSheet& sheet);

/// The same documents written into a destination as they are formed (the
/// decomposition of the key a row at a time), for a file of any size.
void WriteProblemTex(const Exercise& ex, TextDest& dest, const LatexSheet& sheet);
void WriteKeyTex(const Exercise& ex, TextDest& dest, const LatexSheet& sheet);

/// The text of the kestra package (latex/kestra.sty) as it was built into the
/// program, so that a document compiles without an installed copy.
const std::string& KestraStyText();

/// Compiles one document with pdflatex in a folder of its own (a new
/// temporary folder with kestra.sty beside the document), without shell
/// escape, in nonstop mode that stops at the first error, with standard input
/// closed and a time limit; runs it again while the log asks for a rerun (long
/// tables settle their widths). On success returns empty and puts the PDF's
/// bytes in *pdf; otherwise an error text: pdflatex is not installed (naming
/// the Debian package), or the first error line of the log. With format,
/// pdflatex loads that inflated copy of its format (documents/inflated_format.h).
std::string CompilePdf(const std::string& tex_name, const std::string& tex_text, std::string* pdf,
                       const InflatedFormat* format = nullptr);

/// Writes kestra.sty into folder; false when it cannot.
bool WriteKestraStyInto(const std::filesystem::path& folder);

/// Compiles tex_name, a file in folder (a temporary folder of the caller's,
/// kestra.sty beside it: WriteKestraStyInto), as CompilePdf does, so that
/// several documents of one folder may be compiled at once; the PDF is left in the
/// folder as the stem with .pdf. With draft_first, for a document that needs
/// a second run anyway (its cross references), the first run writes no PDF;
/// each run may take time_limit seconds. Returns empty or the error text.
std::string CompilePdfInFolder(const std::filesystem::path& folder, const std::string& tex_name,
                               bool draft_first = false, int time_limit = 120,
                               const InflatedFormat* format = nullptr);
