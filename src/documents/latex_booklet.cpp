#include "documents/latex_booklet.h"

#include <algorithm>

#include "documents/design_words.h"
#include "documents/latex_widths.h"

namespace {

/// \kestrasheet{N}{CODE}: sheet N starts here, on a new page (an odd one
/// when \ifkestraduplex), and the class list's row N finds its code and
/// page by the label sheetN. A page left empty before an odd page has no
/// running head.
constexpr const char* kSheetMacro =
    "% \\kestrasheet{N}{CODE}: sheet N starts on a new page (an odd one for\n"
    "% printing on both sides); \\ref{sheetN} is its code, \\pageref{sheetN} its page.\n"
    "\\newif\\ifkestraduplex\n"
    "\\makeatletter\n"
    "\\newcommand\\kestrasheet[2]{\\clearpage\n"
    "  \\ifkestraduplex\\ifodd\\value{page}\\else\n"
    "    \\thispagestyle{empty}\\hbox{}\\clearpage\\fi\\fi\n"
    "  \\def\\@currentlabel{#2}\\label{sheet#1}}\n"
    "\\makeatother\n";

const char* What(BookletKind kind) { return kind == BookletKind::kProblems ? "Problem" : "Key"; }

/// The widest the id column of the class list is set: a longer id is
/// broken into lines (an ASCII id between any two characters).
constexpr double kMostIdShare = 0.3;

/// The id in the class list: an ASCII id with LaTeX's specials made
/// printable ('_', a '-' that would join the next into a dash), and with a
/// break allowed after every character when `breakable`.
std::string IdCell(const BookletStudent& student, bool breakable) {
  if (!student.id_tex.empty()) return student.id_tex;
  std::string tex;
  for (const char c : student.id) {
    tex += c == '_' ? std::string("\\_") : c == '-' ? std::string("-{}") : std::string(1, c);
    if (breakable) tex += "\\hspace{0pt}";
  }
  return tex;
}

}  // namespace

void WriteBookletStart(const Exercise& ex, TextDest& dest, BookletKind kind,
                       const BookletLayout& layout, const std::vector<BookletStudent>& students) {
  std::string text = LatexPreambleHead(layout.paper, layout.t1);
  text += LatexDesignMacros(ex);
  text += kSheetMacro;
  if (layout.duplex) text += "\\kestraduplextrue\n";
  text += "\\begin{document}\n";
  const std::string title = kind == BookletKind::kProblems ? "Problem sheets" : "Keys";
  text += "\\markright{Class list \\quad " + title + "}\n";
  text += "\\begin{center}\n{\\Large\\bfseries ANOVA exercises: " + title + "}\\\\[1ex]\n" +
          std::to_string(students.size()) + (students.size() == 1 ? " student" : " students") +
          " \\qquad " + DesignShortName(ex) + "\n\\end{center}\n\n";
  // The columns: number, id, name (the rest of the width, broken into lines
  // where it must), code, page. The code and the page take widths of their
  // own, so that the table keeps its widths when the references are filled
  // in on the next run.
  double id_width = TextWidth("Id");
  bool names = false;
  for (const BookletStudent& student : students) {
    id_width = std::max(id_width, TextWidth(student.id));
    names = names || !student.name_tex.empty();
  }
  const double number_width = TextWidth(std::to_string(students.size()) + ".");
  constexpr double kCodeWidth = 72.0;  // "Exercise", 8 hexadecimal digits
  constexpr double kPageWidth = 30.0;  // "Page", up to five digits
  const bool long_ids = id_width > kMostIdShare * kLatexTextWidth;
  if (long_ids) id_width = kMostIdShare * kLatexTextWidth;
  const double fixed = number_width + id_width + kCodeWidth + kPageWidth + 8 * kTableColumnSep;
  const double name_width = std::max(0.2 * kLatexTextWidth, 0.95 * kLatexTextWidth - fixed);
  text += "\\begin{longtable}{@{}r" +
          (long_ids ? ">{\\raggedright\\arraybackslash}p{" +
                          std::to_string(static_cast<int>(id_width)) + "pt}"
                    : std::string("l")) +
          (names ? "p{" + std::to_string(static_cast<int>(name_width)) + "pt}" : std::string()) +
          "p{" + std::to_string(static_cast<int>(kCodeWidth)) +
          "pt}>{\\raggedleft\\arraybackslash}p{" + std::to_string(static_cast<int>(kPageWidth)) +
          "pt}@{}}\n\\hline\nNo. & Id" + (names ? " & Name" : "") +
          " & Exercise & Page \\\\\n\\hline\n\\endhead\n\\hline\n\\endfoot\n";
  for (size_t k = 0; k < students.size(); ++k) {
    const BookletStudent& student = students[k];
    const std::string label = "sheet" + std::to_string(k + 1);
    text += std::to_string(k + 1) + ". & " + IdCell(student, long_ids);
    if (names) text += " & \\raggedright " + student.name_tex;
    text += " & \\ref{" + label + "} & \\pageref{" + label + "} \\\\\n";
  }
  text += "\\end{longtable}\n";
  dest.Write(text);
}

void WriteBookletSheet(const Exercise& ex, TextDest& dest, BookletKind kind,
                       const LatexSheet& sheet, size_t index) {
  dest.Write("\n\\kestrasheet{" + std::to_string(index + 1) + "}{" + ExerciseCode(ex) + "}\n" +
             SheetMark(ex, sheet, What(kind)));
  if (kind == BookletKind::kProblems) {
    WriteProblemBody(ex, dest, sheet);
  } else {
    WriteKeyBody(ex, dest, sheet);
  }
}

void WriteBookletEnd(TextDest& dest) { dest.Write("\\end{document}\n"); }
