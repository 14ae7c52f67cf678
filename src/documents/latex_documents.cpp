#include "documents/latex_documents.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/data_set.h"
#include "data/f_tests.h"
#include "documents/design_words.h"
#include "documents/exercise_questions.h"
#include "documents/inflated_format.h"
#include "documents/latex_macros.h"
#include "documents/latex_widths.h"
#include "model/factor_names.h"
#include "model/model_state.h"
#include "platform/child_process.h"
#include "platform/temp_folder.h"
#include "platform/text_dest.h"
#include "reports/anova_rows.h"
#include "reports/anova_table.h"
#include "reports/cell_mean_rows.h"
#include "reports/est_equations.h"
#include "reports/followup_report.h"
#include "reports/model_equation.h"
#include "reports/value_writer.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/text_columns.h"

namespace {

/// Term columns of one decomposition table and value columns of one raw data
/// table at most: wider rows are set as several tables, and so are rows whose
/// columns would not fit the text width (latex_widths.h).
constexpr int kColumnsPerTable = 10;
/// The share of the text width a table may fill by the width estimates: the
/// rest allows for the fonts of another TeX installation.
constexpr double kFitShare = 0.98;

/// A text with LaTeX's special characters made printable.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\textbackslash{}";
        break;
      case '{':
      case '}':
      case '%':
      case '$':
      case '#':
      case '&':
      case '_':
        out += '\\';
        out += c;
        break;
      case '~':
        out += "\\~{}";
        break;
      case '^':
        out += "\\^{}";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

/// A value as the value writer prints it, without its padding.
std::string Value(const Exercise& ex, int64_t value) {
  return Trim(ValueText(value, 2, PrintDecimals(ex), ex.out.ValueDivisor));
}

/// A component with its sign, as in the decomposition report: +4, -3, +0.
std::string Signed(const Exercise& ex, int64_t value) {
  return (value < 0 ? "-" : "+") + Value(ex, value < 0 ? -value : value);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

int16_t Score(const Exercise& ex, int obs) { return DataScore(ex.model, obs); }

/// The student's id as LaTeX text.
std::string IdText(const LatexSheet& sheet) {
  if (!sheet.id_tex.empty()) return sheet.id_tex;
  // A '-' before another is kept apart from it: "--" would print as a dash.
  std::string text;
  for (const char c : Escape(sheet.id)) {
    if (c == '-' && !text.empty() && text.back() == '-') text += "{}";
    text += c;
  }
  return text;
}

bool NeedsT1(const LatexSheet& sheet) {
  return !sheet.id_tex.empty() || sheet.name_t1 || sheet.names != nullptr;
}

std::string Preamble(const Exercise& ex, const LatexSheet& sheet, const std::string& what) {
  std::string text = LatexPreambleHead(sheet.paper, NeedsT1(sheet)) + SheetMark(ex, sheet, what) +
                     "% The term macros of this design.\n";
  StringDest macros;
  WriteTermMacros(ex, macros);
  text += macros.Text();
  text += "\\begin{document}\n";
  return text;
}

std::string TitleBlock(const Exercise& ex, const LatexSheet& sheet, const std::string& title,
                       bool seeds) {
  std::string text = "\\begin{center}\n{\\Large\\bfseries " + title + "}\\\\[1ex]\n";
  if (!sheet.name_tex.empty()) text += "Name: " + sheet.name_tex + "\\\\[0.5ex]\n";
  if (!sheet.id.empty()) text += "Student: " + IdText(sheet) + " \\qquad ";
  text += "Exercise: " + ExerciseCode(ex);
  if (seeds && sheet.seeds) {
    const auto& s = *sheet.seeds;
    text += " \\qquad Seeds: " + std::to_string(s[0]) + ", " + std::to_string(s[1]) + ", " +
            std::to_string(s[2]);
  }
  text += "\n\\end{center}\n\n";
  return text;
}

/// Label of within cell c (1-based; the first within factor fastest), e.g.
/// "A1\,B2", and of group g (the first between factor fastest).
std::string CellLabelAt(const Exercise& ex, const DesignNames& names, int index, int first_factor,
                        int count) {
  std::vector<int> levels;
  int rest = index - 1;
  for (int k = first_factor; k < first_factor + count; ++k) {
    levels.push_back(rest % ex.model.Levels[k] + 1);
    rest /= ex.model.Levels[k];
  }
  return CellLabel(names, first_factor, levels, names.Empty() ? "\\," : ", ");
}

/// The head of the one column of scores without within factors.
std::string ScoreHead(const DesignNames& names) {
  return names.score.empty() ? std::string("Score") : names.score;
}

/// The sheet's names, already LaTeX text (none without names).
const DesignNames& NamesOf(const LatexSheet& sheet) {
  return sheet.names != nullptr ? *sheet.names : NoNames();
}

/// The parts of the raw data tables: ranges of within cells (1-based), each
/// as many cells as fit the text width beside the group and subject columns.
std::vector<std::pair<int, int>> RawDataParts(const Exercise& ex, const DesignNames& names) {
  const int W = ex.model.NumWithin, B = ex.model.NumBetween;
  const int cells = ex.model.WithinCells, groups = ex.model.NumGroups;
  std::vector<double> widths(static_cast<size_t>(cells));
  for (int c = 1; c <= cells; ++c)
    widths[static_cast<size_t>(c - 1)] =
        W > 0 ? TextWidth(CellLabelAt(ex, names, c, 1, W))
              : (names.score.empty() ? kScoreHeadWidth : TextWidth(ScoreHead(names)));
  for (int obs = 1; obs <= ex.model.NumObs; ++obs) {
    double& w = widths[static_cast<size_t>((obs - 1) % cells)];
    w = std::max(w, TextWidth(Value(ex, Score(ex, obs))));
  }
  const double gap = 2 * kTableColumnSep;
  double fixed = std::max(kSubjectHeadWidth, TextWidth(std::to_string(ex.model.SubjectsPerGroup)));
  if (B > 0) {
    double group = kGroupHeadWidth;
    for (int g = 1; g <= groups; ++g)
      group = std::max(group, TextWidth(CellLabelAt(ex, names, g, W + 1, B)));
    fixed += group + gap;
  }
  fixed += gap;
  std::vector<std::pair<int, int>> parts =
      ColumnParts(widths, fixed, fixed, gap, kFitShare * kLatexTextWidth, kColumnsPerTable);
  for (auto& [first, last] : parts) {
    ++first;
    ++last;
  }
  return parts;
}

std::string RawDataTables(const Exercise& ex, const DesignNames& names) {
  const int W = ex.model.NumWithin, B = ex.model.NumBetween;
  const int cells = ex.model.WithinCells, groups = ex.model.NumGroups,
            S = ex.model.SubjectsPerGroup;
  std::string text;
  for (const auto& [from, to] : RawDataParts(ex, names)) {
    const int n = to - from + 1;
    text += "\\begin{longtable}{@{}" + std::string(B > 0 ? "l" : "") + "r*{" + std::to_string(n) +
            "}{r}@{}}\n\\hline\n";
    if (B > 0) text += "Group & ";
    text += "Subject";
    for (int c = from; c <= to; ++c)
      text += " & " + (W > 0 ? CellLabelAt(ex, names, c, 1, W) : ScoreHead(names));
    text += " \\\\\n\\hline\n\\endhead\n\\hline\n\\endfoot\n";
    int obs_group_start = 1;
    for (int g = 1; g <= groups; ++g) {
      if (g > 1) text += "\\noalign{\\smallskip}\n";
      for (int s = 1; s <= S; ++s) {
        if (B > 0) text += (s == 1 ? CellLabelAt(ex, names, g, W + 1, B) : "") + " & ";
        text += std::to_string(s);
        const int first_obs = obs_group_start + (s - 1) * cells;
        for (int c = from; c <= to; ++c) text += " & " + Value(ex, Score(ex, first_obs + c - 1));
        text += " \\\\\n";
      }
      obs_group_start += S * cells;
    }
    text += "\\end{longtable}\n\n";
  }
  return text;
}

std::string FactorTable(const Exercise& ex, const DesignNames& names) {
  const int W = ex.model.NumWithin, F = ex.model.NumFactors;
  std::string text;
  if (F == 0) {
    text += "No factors.\\par\n";
  } else if (!names.Empty()) {
    // The names and level labels beside the letters that the key keeps. The
    // name takes what the letter, the levels' 0.45 of the width and the kind
    // leave: about 0.23 of the text width; a longer name is broken in a
    // column of that width instead of running past the page.
    double name_width = 0.0;
    for (int k = 1; k <= F; ++k) {
      if (names.Names(k)) name_width = std::max(name_width, TextWidth(FactorName(names, k)));
    }
    const std::string name_column = name_width > 0.23 * kLatexTextWidth
                                        ? ">{\\raggedright\\arraybackslash}p{0.23\\textwidth}"
                                        : "l";
    text += "\\begin{tabular}{@{}l" + name_column +
            "p{0.45\\textwidth}l@{}}\n\\hline\nFactor & Name & Levels & Kind \\\\\n\\hline\n";
    for (int k = 1; k <= F; ++k) {
      std::string levels;
      for (int l = 1; l <= ex.model.Levels[k]; ++l)
        levels += (l > 1 ? ", " : "") + std::to_string(l) + "~" + LevelLabel(names, k, l);
      text += FactorName(k) + " & " + (names.Names(k) ? FactorName(names, k) : "") + " & " +
              (names.Names(k) ? levels : std::to_string(ex.model.Levels[k])) + " & " +
              (k <= W ? "within subjects" : "between subjects") + " \\\\\n";
    }
    text += "\\hline\n\\end{tabular}\n\n";
  } else {
    text += "\\begin{tabular}{@{}lrl@{}}\n\\hline\nFactor & Levels & Kind \\\\\n\\hline\n";
    for (int k = 1; k <= F; ++k) {
      text += FactorName(k) + " & " + std::to_string(ex.model.Levels[k]) + " & " +
              (k <= W ? "within subjects" : "between subjects") + " \\\\\n";
    }
    text += "\\hline\n\\end{tabular}\n\n";
  }
  text += "\\smallskip\nSubjects per group: " + std::to_string(ex.model.SubjectsPerGroup) + ".\n\n";
  if (!names.score.empty() || !names.unit.empty()) {
    text += "Score: " + ScoreHead(names) + (names.unit.empty() ? "" : " (" + names.unit + ")") +
            ".\n\n";
  }
  return text;
}

/// The cell means as a table: a row per cell, its term's letters on the
/// first row of each term (mu for the grand mean), its label and its mean.
std::string CellMeansTable(const Exercise& ex, const DesignNames& names) {
  std::string text =
      "\\begin{longtable}{@{}llr@{}}\n\\hline\nTerm & Cell & Mean \\\\\n\\hline\n\\endhead\n"
      "\\hline\n\\endfoot\n";
  const CellMeanRows& rows = ex.CellMeans();
  text += "$\\mu$ &  & " + Value(ex, rows.grand_mean) + " \\\\\n";
  for (const CellMeanTerm& term : rows.terms) {
    std::string letters;
    for (const int k : term.factors) letters += FactorName(k);
    std::vector<int> levels = CellLevels(term);
    for (size_t cell = 0; cell < term.means.size(); ++cell) {
      if (cell == 0) text += "\\hline\n";
      text += (cell == 0 ? letters : std::string()) + " & " +
              CellLabel(names, term.factors, levels, names.Empty() ? "\\," : ", ") + " & " +
              Value(ex, term.means[cell]) + " \\\\\n";
      NextCell(term, levels);
    }
  }
  text += "\\end{longtable}\n\n";
  return text;
}

/// The model equation of the LaTeX model report.
std::string ModelParagraph(const Exercise& ex) {
  return "{\\raggedright\n" + ModelEquationLatex(ex) + "\n\\par}\n\n";
}

/// The estimation equations, each in the form of the LaTeX report, with a
/// long right-hand side continued on further rows: at most kTermsPerRow terms
/// a row, and no more than fit the text width beside the widest left-hand
/// side.
std::string EquationsBlock(const Exercise& ex) {
  constexpr int kTermsPerRow = 6;
  const auto head = [&ex](int t) {
    return TermHeadWidth(ex.model.TermName[static_cast<size_t>(t)],
                         t == 1 ? "" : ex.model.TermSubscript[static_cast<size_t>(t)]);
  };
  double left = 0.0;
  for (int k = 1; k <= ex.model.NumTerms; ++k) left = std::max(left, head(k));
  const double right =
      kFitShare * kLatexTextWidth - left - 4 * kArrayColumnSep - SmallMathWidth("=");
  std::string text = "{\\small\n\\begin{eqnarray*}\n";
  for (const EstEquation& equation : ComputeEstEquations(ex)) {
    const int k = equation.term;
    const std::string& sub_k = ex.model.TermSubscript[static_cast<size_t>(k)];
    text += HatName(ex.model.TermName[static_cast<size_t>(k)]) + BraceText(sub_k) + " &=& " +
            LatexName(ex.model.TermName[0]) + BraceText(equation.mean_pattern);
    int on_row = 0;
    double width = TermHeadWidth(ex.model.TermName[0], equation.mean_pattern);
    for (const int j : equation.subtracted) {
      const std::string& sub_j = ex.model.TermSubscript[static_cast<size_t>(j)];
      const double term = BinaryMinusWidth() + head(j);
      if (on_row == kTermsPerRow || (on_row > 0 && width + term > right)) {
        text += " \\\\\n&& {}";
        on_row = 0;
        width = 0.0;
      }
      text += " - " + HatName(ex.model.TermName[static_cast<size_t>(j)]) + BraceText(sub_j);
      width += term;
      ++on_row;
    }
    text += k < ex.model.NumTerms ? " \\\\\n" : "\n";
  }
  return text + "\\end{eqnarray*}\n}\n\n";
}

std::string TermHead(const Exercise& ex, int t) {
  if (t == 1) return "\\mu";
  const std::string& name = ex.model.TermName[static_cast<size_t>(t)];
  return LatexName(name) + "{" + ex.model.TermSubscript[static_cast<size_t>(t)] + "}";
}

/// The parts of the decomposition tables: ranges of terms, each as many as
/// fit the text width beside the score and its "=" (or "=\cdots" after the
/// first part), at \small.
std::vector<std::pair<int, int>> DecompositionParts(const Exercise& ex) {
  const int T = ex.model.NumTerms;
  std::vector<double> widths(static_cast<size_t>(T));
  for (int t = 1; t <= T; ++t) {
    const ComponentRange range = DataComponentRange(ex.model, t);
    double w = TermHeadWidth(ex.model.TermName[static_cast<size_t>(t)],
                             t == 1 ? "" : ex.model.TermSubscript[static_cast<size_t>(t)]);
    for (const int16_t c : {range.least, range.most})
      w = std::max(w, SmallMathWidth(t == 1 ? Value(ex, c) : Signed(ex, c)));
    widths[static_cast<size_t>(t - 1)] = w;
  }
  const double gap = 2 * kDecompositionColumnSep;
  double score = TermHeadWidth(ex.model.TermName[0], ex.model.TermSubscript[0]);
  for (int obs = 1; obs <= ex.model.NumObs; ++obs)
    score = std::max(score, SmallMathWidth(Value(ex, Score(ex, obs))));
  const double first = score + gap + SmallMathWidth("=") + gap;
  const double later = score + gap + SmallMathWidth("=\\cdots") + gap;
  std::vector<std::pair<int, int>> parts =
      ColumnParts(widths, first, later, gap, kFitShare * kLatexTextWidth, kColumnsPerTable);
  for (auto& [from, to] : parts) {
    ++from;
    ++to;
  }
  return parts;
}

/// Rows of a decomposition table kept together at its start: a table whose
/// head and first rows do not fit on the rest of a page starts on the next.
constexpr int kRowsKeptTogether = 5;

/// \keeprows{SPACE}: a page break unless SPACE is left on the page (made
/// for the decomposition tables, which a long table would otherwise start
/// with a row or two, or with only its heading, at the foot of a page).
constexpr const char* kKeepRowsMacro =
    "% \\keeprows{SPACE}: a new page unless SPACE is left on this one.\n"
    "\\newcommand\\keeprows[1]{\\par\\penalty-100\n"
    "  \\ifdim\\dimexpr\\pagegoal-\\pagetotal\\relax<#1\\relax\n"
    "    \\ifdim\\dimexpr\\pagegoal-\\pagetotal\\relax>0pt \\vfil\\fi\n"
    "    \\break\n"
    "  \\fi}\n";

/// The space \keeprows asks for before a decomposition table: its head and
/// kRowsKeptTogether rows at \small (a row is about one line of the normal
/// size, 13.6pt), and with the section heading before the first table.
std::string KeepRows(bool with_heading) {
  return "\\keeprows{" + std::to_string(kRowsKeptTogether + 2 + (with_heading ? 3 : 0)) +
         "\\baselineskip}\n";
}

/// Every score as the sum of its components, one column per term, in tables
/// of the terms that fit the text width (at most kColumnsPerTable) that break
/// across pages; each table starts with its head and first rows on one page.
/// Written a row at a time (it is most of a large design's key).
void WriteDecompositionTables(const Exercise& ex, TextDest& dest) {
  const int N = ex.model.NumObs;
  // The rows of the decomposition reports: each score and its components.
  const DecompositionRows rows(ex.model);
  std::vector<int16_t> row(static_cast<size_t>(ex.model.NumTerms) + 1);
  std::string text;
  bool first = true;
  for (const auto& [from, to] : DecompositionParts(ex)) {
    if (!first) text += KeepRows(false);
    first = false;
    text += "\\begin{kestradecomposition}{" + std::to_string(to - from + 1) + "}\n\\hline\n";
    text += TermHead(ex, 0) + " & " + (from == 1 ? "=" : "=\\cdots");
    for (int t = from; t <= to; ++t) text += " & " + TermHead(ex, t);
    text += " \\\\\n\\hline\n\\endhead\n\\hline\n\\endfoot\n";
    for (int obs = 1; obs <= N; ++obs) {
      rows.Row(obs, row.data());
      text += Value(ex, row[0]) + " & " + (from == 1 ? "=" : "=\\cdots");
      for (int t = from; t <= to; ++t) {
        const int64_t c = row[static_cast<size_t>(t)];
        text += " & " + (t == 1 ? Value(ex, c) : Signed(ex, c));
      }
      text += " \\\\\n";
      dest.Write(text);
      text.clear();
    }
    text += "\\end{kestradecomposition}\n\n";
  }
  dest.Write(text);
}

/// The LaTeX ANOVA table of the report, from \startanovatable on, F with the
/// decimals of the text key.
std::string AnovaBlock(const Exercise& ex) {
  StringDest block;
  WriteAnovaLatexRows(ex, block, ex.Anova(ex.run.Corrected), kFDecimals);
  return block.Text() + "\n";
}

/// The contrast column of a table of follow-up pairs: "l" where the table
/// then fits the page, else a paragraph column of the width that the number
/// columns leave, in which a long label breaks between its words (ragged
/// right, its first word hyphenated where it must).
std::string FollowupContrastColumnOf(const std::vector<std::string>& labels,
                                     const std::vector<std::vector<std::string>>& cells) {
  std::array<double, 9> widths{};
  std::copy(std::begin(kFollowupHeadWidths), std::end(kFollowupHeadWidths), widths.begin());
  for (const std::string& label : labels) widths[0] = std::max(widths[0], TextWidth(label));
  for (const std::vector<std::string>& row : cells) {
    for (size_t c = 0; c < row.size() && c + 1 < widths.size(); ++c) {
      const std::string& cell = row[c];
      const double extra = cell.size() < 2 || cell[1] == '-' ? 0.0  // "--": text
                           : cell[0] == '-'                  ? kMathMinusExtra
                           : cell[0] == '<'                  ? kMathLessExtra
                                                             : 0.0;
      widths[c + 1] = std::max(widths[c + 1], TextWidth(cell) + extra);
    }
  }
  double numbers = 0.0;
  for (size_t c = 1; c < widths.size(); ++c) numbers += widths[c];
  const double room = std::max(kFollowupHeadWidths[0],
                               kFitShare * kLatexTextWidth - numbers - 2 * 9 * kTableColumnSep);
  if (widths[0] <= room) return "l";
  return ">{\\raggedright\\arraybackslash\\hspace{0pt}}p{" +
         std::to_string(static_cast<int>(room)) + "pt}";
}

/// The follow-up tests' tables, at the report's decimals, sized to the page.
std::string FollowupBlock(const Exercise& ex) {
  StringDest block;
  WriteFollowupLatexRows(ex, block, ex.Followup(), FollowupContrastColumnOf);
  return block.Text();
}

/// The empty ANOVA table of a problem sheet, to be filled in by hand, on a
/// page of its own (that a long table continues on the next): a row
/// per source of rows (the term names of term_name), its error term named
/// where it has one, every number cell blank and tall enough to write in;
/// the cells that take no number (F of a term without test, the total's
/// mean square and F) hold a dash.
template <typename Names>
std::string AnswerTable(const std::vector<AnovaRow>& rows, const Names& term_name) {
  // The number cells share the width that the names leave, in these
  // shares of centimetres (df, SS, MS, F) and at most so wide.
  constexpr double kCellCm[] = {1.3, 2.9, 2.9, 2.1};
  constexpr double kPointsPerCm = 72.27 / 2.54;
  double source = TextWidth("Source"), error = TextWidth("Error term");
  for (const AnovaRow& row : rows) {
    if (row.term > 0)
      source = std::max(source, TextWidth(term_name[static_cast<size_t>(row.term)]));
    if (row.tested)
      error = std::max(error, TextWidth(term_name[static_cast<size_t>(row.error_term)]));
  }
  const double room = kFitShare * kLatexTextWidth - source - error - 12 * kTableColumnSep - 7 * 0.4;
  const double scale = std::min(1.0, room / ((1.3 + 2.9 + 2.9 + 2.1) * kPointsPerCm));
  std::string columns = "@{}|l|";
  for (const double cm : kCellCm)
    columns += "p{" + std::to_string(static_cast<int>(cm * scale * kPointsPerCm)) + "pt}|";
  std::string text =
      "\\clearpage\n\\section*{Your ANOVA table}\n"
      "{\\renewcommand\\arraystretch{1.0}\n"
      "\\begin{longtable}{" +
      columns +
      "l|@{}}\n\\hline\n"
      "Source & df & SS & MS & F & Error term \\\\\n\\hline\n\\endhead\n";
  const std::string strut = "\\rule{0pt}{0.95cm}";
  for (const AnovaRow& row : rows) {
    std::string name =
        row.term == 0 ? "Total" : std::string(term_name[static_cast<size_t>(row.term)]);
    if (name == "u") name = "$\\mu$";
    text += strut + name + " & & & ";
    if (row.term == 0) {
      text += "--- & --- & --- \\\\ \\hline\n";
    } else if (row.tested) {
      text +=
          "& & " + std::string(term_name[static_cast<size_t>(row.error_term)]) + " \\\\ \\hline\n";
    } else {
      text += "& --- & --- \\\\ \\hline\n";
    }
  }
  return text + "\\end{longtable}\n}\n";
}

std::string Questions(const Exercise& ex) {
  std::string text = "\\section*{Questions}\n\\begin{enumerate}\n";
  for (const std::string& question : ExerciseQuestions(ex, QuestionForm::kLatex))
    text += "\\item " + question + "\n";
  return text + "\\end{enumerate}\n";
}

}  // namespace

std::string ExerciseCode(const Exercise& ex) {
  // FNV-1a over the design's short name and every score.
  uint32_t hash = 2166136261u;
  auto add = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 16777619u;
  };
  for (char c : DesignShortName(ex)) add(static_cast<unsigned char>(c));
  for (int obs = 1; obs <= ex.model.NumObs; ++obs) {
    const auto v = static_cast<uint16_t>(Score(ex, obs));
    add(static_cast<unsigned char>(v & 0xff));
    add(static_cast<unsigned char>(v >> 8));
  }
  char code[9];
  std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(hash));
  return code;
}

std::string LatexPreambleHead(LatexPaper paper, bool t1) {
  std::string text = std::string("\\documentclass[11pt]{article}\n\\usepackage[") +
                     (paper == LatexPaper::kLetter ? "letterpaper" : "a4paper") +
                     ",margin=2.2cm]{geometry}\n";
  // An accented id or name is set in the T1 encoding, which has its letters.
  if (t1) text += "\\usepackage[T1]{fontenc}\n\\usepackage{lmodern}\n";
  text +=
      "% kestra.sty is beside this file (or installed where LaTeX finds packages).\n"
      "\\usepackage{kestra}\n"
      "\\setlength{\\parindent}{0pt}\n"
      "\\setlength{\\parskip}{0.6ex}\n"
      "\\setlength{\\LTleft}{0pt}\n"
      "\\pagestyle{myheadings}\n";
  return text;
}

std::string SheetMark(const Exercise& ex, const LatexSheet& sheet, const std::string& what) {
  // The id and the name stand in the head when they fit beside the rest
  // (the title block has them always): at most 6.2pt a character (the
  // widest letters are rare), and room for the page number.
  const bool id_fits = 6.2 * (TextColumns(sheet.id) + 34) + 4 * 11.0 < 0.95 * kLatexTextWidth;
  std::string id = sheet.id.empty() || !id_fits ? "" : "Student " + IdText(sheet) + " \\quad ";
  const double head = 6.2 * (TextColumns(sheet.id) + TextColumns(sheet.name) + 34) + 4 * 11.0;
  if (id_fits && !sheet.name_tex.empty() && head < 0.9 * kLatexTextWidth) {
    id += sheet.name_tex + " \\quad ";
  }
  return "\\markright{" + id + "Exercise " + ExerciseCode(ex) + " \\quad " + what + "}\n";
}

std::string LatexDesignMacros(const Exercise& ex) {
  StringDest macros;
  WriteTermMacros(ex, macros);
  return "% The term macros of this design.\n" + macros.Text() + kKeepRowsMacro;
}

void WriteProblemBody(const Exercise& ex, TextDest& dest, const LatexSheet& sheet) {
  std::string text = TitleBlock(ex, sheet, "ANOVA exercise", false);
  const DesignNames& names = NamesOf(sheet);
  if (names.Empty()) {
    text += "\\section*{Design}\n" + Escape(DesignInWords(ex, NoNames())) + ".\n\n";
  } else {
    // The names are LaTeX text already, and the sentence around them has
    // no special character.
    text += "\\section*{Design}\n";
    if (!names.scenario.empty()) text += names.scenario + "\n\n";
    text += DesignInWords(ex, names) + ".\n\n";
  }
  text += "\\section*{Data}\n" + RawDataTables(ex, names);
  text += Questions(ex);
  if (sheet.answer_space) text += AnswerTable(ex.Anova(ex.run.Corrected), ex.model.TermName);
  dest.Write(text);
}

void WriteProblemTex(const Exercise& ex, TextDest& dest, const LatexSheet& sheet) {
  dest.Write(Preamble(ex, sheet, "Problem"));
  WriteProblemBody(ex, dest, sheet);
  dest.Write("\\end{document}\n");
}

std::string ProblemTex(const Exercise& ex, const LatexSheet& sheet) {
  StringDest dest;
  WriteProblemTex(ex, dest, sheet);
  return dest.Text();
}

// The key's body; with keep_rows_defined false it defines \keeprows itself
// (a document of one key).
void WriteKeyBodyOf(const Exercise& ex, TextDest& dest, const LatexSheet& sheet,
                    bool keep_rows_defined) {
  std::string text = TitleBlock(ex, sheet, "ANOVA exercise: key", true);
  const DesignNames& names = NamesOf(sheet);
  text += "\\section*{Design}\n";
  if (!names.scenario.empty()) text += names.scenario + "\n\n";
  text += FactorTable(ex, names);
  text += "\\section*{Cell means}\n" + CellMeansTable(ex, names);
  if (ex.run.ShowModel) text += "\\section*{Model}\n" + ModelParagraph(ex);
  if (ex.run.ShowEstEq) text += "\\section*{Estimation equations}\n" + EquationsBlock(ex);
  if (ex.run.ShowDecomp) {
    dest.Write(text + (keep_rows_defined ? "" : kKeepRowsMacro) + KeepRows(true) +
               "\\section*{Decomposition of the scores}\n");
    text.clear();
    WriteDecompositionTables(ex, dest);
  }
  text += "\\section*{ANOVA table}\n" + AnovaBlock(ex);
  if (ex.run.Followup) text += "\\section*{Follow-up tests}\n" + FollowupBlock(ex);
  dest.Write(text);
}

void WriteKeyBody(const Exercise& ex, TextDest& dest, const LatexSheet& sheet) {
  WriteKeyBodyOf(ex, dest, sheet, true);
}

void WriteKeyTex(const Exercise& ex, TextDest& dest, const LatexSheet& sheet) {
  dest.Write(Preamble(ex, sheet, "Key"));
  WriteKeyBodyOf(ex, dest, sheet, false);
  dest.Write("\\end{document}\n");
}

std::string KeyTex(const Exercise& ex, const LatexSheet& sheet) {
  StringDest dest;
  WriteKeyTex(ex, dest, sheet);
  return dest.Text();
}

namespace {

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteWhole(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

std::string FirstErrorLine(const std::string& log) {
  for (const std::string& line : Lines(log)) {
    if (!line.empty() && line[0] == '!') return line;
  }
  return "see its log";
}

}  // namespace

std::string CompilePdfInFolder(const std::filesystem::path& folder, const std::string& tex_name,
                               bool draft_first, int time_limit, const InflatedFormat* format) {
  if (!ProgramInPath("pdflatex"))
    return "pdflatex is not installed (Debian: apt-get install texlive-latex-base)";
  const std::string stem = std::filesystem::path(tex_name).stem().string();
  std::string error;
  const int runs = draft_first ? 4 : 3;
  for (int run = 1; error.empty() && run <= runs; ++run) {
    std::vector<std::string> argv = {
        "pdflatex",         "-interaction=nonstopmode", "-halt-on-error",
        "-no-shell-escape", "-output-directory=.",      tex_name};
    // A first run that only gathers the cross references writes no PDF.
    const bool draft = draft_first && run == 1;
    if (draft) argv.insert(argv.begin() + 1, "-draftmode");
    // A copy of the format that has gone is an error, never a format
    // rebuilt in its place.
    if (format != nullptr) argv.insert(argv.begin() + 1, "-no-mktex=fmt");
    const ChildResult r = RunChild(argv, folder.string(), (folder / (stem + "-run.txt")).string(),
                                   time_limit, PdflatexEnvironment(format));
    const std::string log = ReadWhole(folder / (stem + ".log"));
    if (!r.started) {
      error = "pdflatex: " + r.error;
    } else if (r.timed_out) {
      error = "pdflatex did not finish " + tex_name + " within " + std::to_string(time_limit) +
              " seconds";
    } else if (r.exit_code != 0) {
      error = "pdflatex could not compile " + tex_name + ": " + FirstErrorLine(log);
    } else if (!draft && log.find("Rerun LaTeX") == std::string::npos &&
               log.find("Rerun to get") == std::string::npos) {
      break;
    }
  }
  return error;
}

bool WriteKestraStyInto(const std::filesystem::path& folder) {
  return WriteWhole(folder / "kestra.sty", KestraStyText());
}

std::string CompilePdf(const std::string& tex_name, const std::string& tex_text, std::string* pdf,
                       const InflatedFormat* format) {
  if (!ProgramInPath("pdflatex"))
    return "pdflatex is not installed (Debian: apt-get install texlive-latex-base)";
  std::string pattern;
  const std::filesystem::path folder = MakeTempFolder("kestra-tex", pattern);
  if (folder.empty()) return "cannot make a folder for pdflatex in " + pattern;
  std::string error;
  if (!WriteKestraStyInto(folder) || !WriteWhole(folder / tex_name, tex_text)) {
    error = "cannot write " + tex_name + " for pdflatex in " + folder.string();
  }
  if (error.empty()) error = CompilePdfInFolder(folder, tex_name, false, 120, format);
  if (error.empty()) {
    const std::string stem = std::filesystem::path(tex_name).stem().string();
    *pdf = ReadWhole(folder / (stem + ".pdf"));
    if (pdf->empty()) error = "pdflatex wrote no PDF for " + tex_name;
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return error;
}
