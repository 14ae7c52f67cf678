#include "documents/moodle_quiz.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "data/f_tests.h"
#include "data/followup_tests.h"
#include "documents/design_words.h"
#include "documents/xml_text.h"
#include "model/factor_names.h"
#include "model/model_state.h"
#include "reports/anova_rows.h"
#include "reports/cell_mean_rows.h"
#include "reports/design_reports.h"
#include "reports/est_equations.h"
#include "reports/followup_report.h"
#include "reports/model_equation.h"
#include "reports/raw_data.h"
#include "reports/value_writer.h"
#include "screen/paging.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/number_format.h"
#include "units/ustatfun.h"

double Tolerance::For(double value) const {
  return relative ? std::fabs(value) * amount / 100.0 : amount;
}

std::optional<Tolerance> ParseTolerance(std::string_view text) {
  Tolerance tolerance;
  if (!text.empty() && text.back() == '%') {
    tolerance.relative = true;
    text.remove_suffix(1);
  }
  const std::string number(text);
  if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos) {
    return std::nullopt;
  }
  char* end = nullptr;
  tolerance.amount = std::strtod(number.c_str(), &end);
  if (end != number.c_str() + number.size() || !std::isfinite(tolerance.amount)) {
    return std::nullopt;
  }
  return tolerance;
}

std::string DefaultQuizCategory(const Exercise& ex) {
  return "$course$/Kestra/" + DesignShortName(ex);
}

namespace {

// A design's text in the quiz's HTML: XML-escaped, and its braces as
// character references, so that no name reads as a cloze blank ({1:...}).
std::string HtmlText(const std::string& text) {
  std::string out;
  for (const char c : XmlEscape(text)) {
    if (c == '{') {
      out += "&#123;";
    } else if (c == '}') {
      out += "&#125;";
    } else {
      out += c;
    }
  }
  return out;
}

// One row of the corrected ANOVA table, the layout analysis programs print:
// every term but the grand mean, then the total corrected for the mean.
struct KeyRow {
  int t;  ///< term, 0 for the total
  std::string name;
  int df;
  double ss;  ///< in printed units (divided by SSDivisor)
  bool has_ms;
  double ms;
  bool has_f;  ///< a fixed term whose error term has variation
  double f, p;
  std::string error;
};

// The rows of the corrected table (reports/anova_rows.h) in printed units.
std::vector<KeyRow> KeyRows(const Exercise& ex) {
  std::vector<KeyRow> rows;
  const double divisor = ex.out.SSDivisor;
  for (const AnovaRow& from : ex.Anova(true)) {
    KeyRow row{
        from.term,
        from.term == 0 ? std::string("Total") : ex.model.TermName[static_cast<size_t>(from.term)],
        from.df,
        from.ss / divisor,
        from.has_ms,
        from.has_ms ? from.ms / divisor : 0.0,
        false,
        0.0,
        1.0,
        from.tested ? ex.model.TermName[static_cast<size_t>(from.error_term)] : ""};
    // With no variation in the error term F is not defined (the reports
    // show a fixed ratio there): such a cell gets no blank.
    row.has_f = from.tested && from.error_varies;
    if (row.has_f) {
      row.f = from.f;
      // The p of the key, from the upper tail itself (POFF serves the marks).
      row.p = FUpperTail(from.f, from.df, from.error_df);
    }
    rows.push_back(row);
  }
  return rows;
}

// Sums of squares and mean squares are shown with 2P + 1 decimals.
int SSDecimals(const Exercise& ex) { return 2 * PrintDecimals(ex) + 1; }

// A key value in plain decimal notation (Moodle reads no exponents), with
// four more decimals than the table shows and trailing zeros dropped.
std::string AnswerNumber(double value, int shown_decimals) {
  std::string text = FormatFixed(value, shown_decimals + 4);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

std::string Blank(double value, int shown_decimals, double tolerance) {
  return "{1:NUMERICAL:=" + AnswerNumber(value, shown_decimals) + ":" +
         AnswerNumber(tolerance, shown_decimals + 2) + "}";
}

// A score as the raw data listing prints it, without the field's blanks.
std::string ScoreText(const Exercise& ex, int32_t obs) {
  return ValueText(DataScore(ex.model, obs), 2, PrintDecimals(ex), ex.out.ValueDivisor);
}

// The raw data as the problem sheet lays it out: a table per group, a row
// per subject and a column per within cell; written a row at a time.
void WriteRawDataHtml(const Exercise& ex, TextDest& dest) {
  const int W = ex.model.NumWithin, B = ex.model.NumBetween;
  const DesignNames& names = ex.names;
  // The levels of a cell: "B1C2" by the letters, "old, high" by names.
  const std::string sep = names.Empty() ? "" : ", ";
  std::string html;
  std::vector<int> between(static_cast<size_t>(B), 1);
  int32_t obs = 0;
  for (int g = 1; g <= ex.model.NumGroups; ++g) {
    if (B > 0)
      html += "<p><b>Group " + HtmlText(CellLabel(names, W + 1, between, sep)) + "</b></p>\n";
    html += "<table border=\"1\" cellpadding=\"4\">\n<tr><th>Subject</th>";
    std::vector<int> within(static_cast<size_t>(W), 1);
    for (int c = 1; c <= ex.model.WithinCells; ++c) {
      html += "<th>" +
              HtmlText(W > 0 ? CellLabel(names, 1, within, sep)
                             : (names.score.empty() ? std::string("Score") : names.score)) +
              "</th>";
      AdvanceFirstFastest(ex, within, 1);
    }
    html += "</tr>\n";
    dest.Write(html);
    html.clear();
    for (int s = 1; s <= ex.model.SubjectsPerGroup; ++s) {
      html += "<tr><th>Sub " + std::to_string(s) + "</th>";
      for (int c = 1; c <= ex.model.WithinCells; ++c)
        html += "<td>" + ScoreText(ex, ++obs) + "</td>";
      html += "</tr>\n";
      dest.Write(html);
      html.clear();
    }
    dest.Write("</table>\n");
    AdvanceFirstFastest(ex, between, W + 1);
  }
}

// A row's source: its code, and a fixed term's factor names after it when
// the design names them ("AB (Cue x Age)").
std::string SourceText(const Exercise& ex, const KeyRow& row) {
  const DesignNames& names = ex.names;
  if (names.Empty() || row.t < 2 || row.t > ex.model.NumFixedTerms) return XmlEscape(row.name);
  return HtmlText(row.name + " (" +
                  TermFactorNames(names, FixedTermFactors(ex.model.NumFactors, row.t)) + ")");
}

std::string AnovaBlanks(const Exercise& ex, const QuizOptions& options) {
  const int decimals = SSDecimals(ex);
  const double half_unit = 0.5 * std::pow(10.0, -decimals);
  std::string html =
      "<table border=\"1\" cellpadding=\"4\">\n"
      "<tr><th>Source</th><th>df</th><th>SS</th><th>MS</th><th>F</th></tr>\n";
  for (const KeyRow& row : KeyRows(ex)) {
    html += "<tr><td>" + SourceText(ex, row) + "</td><td>" + Blank(row.df, 0, 0.0) + "</td><td>" +
            Blank(row.ss, decimals, half_unit) + "</td><td>";
    if (row.has_ms) {
      const double tol = options.tolerance ? options.tolerance->For(row.ms) : half_unit;
      html += Blank(row.ms, decimals, tol);
    }
    html += "</td><td>";
    if (row.has_f) {
      const double tol = options.tolerance ? options.tolerance->For(row.f) : 0.01;
      html += Blank(row.f, 2, tol);
    } else if (row.t >= 2 && row.t <= ex.model.NumFixedTerms) {
      html += "not defined";
    }
    html += "</td></tr>\n";
  }
  return html + "</table>\n";
}

// With FOLLOWUP+ the question asks for the pairs of one main effect: the
// first with three or more levels whose pairs are tested (a factor of two
// levels has one pair, whose test is the ANOVA table's), else the first
// tested. Each pair has a blank for the difference of the marginal means
// (to 3 decimals, within half a unit of the last or the quiz's tolerance)
// and, where this build has Tukey's p, a choice whether the difference is
// significant at the 5% level after Tukey's adjustment. Empty when no main
// effect has a test.
std::string FollowupBlanks(const Exercise& ex, const QuizOptions& options) {
  const std::vector<FollowupRow>& rows = ex.Followup();
  int chosen = 0;
  for (const FollowupRow& r : rows) {
    if (r.family != FollowupFamily::kPairwise || r.no_test != FollowupNoTest::kNone) continue;
    if (chosen == 0) chosen = r.factor;
    if (ex.model.Levels[r.factor] >= 3) {
      chosen = r.factor;
      break;
    }
  }
  if (chosen == 0) return "";
  const bool tukey = FollowupHasTukey();
  std::string html = "<p>Compare the marginal means of " + HtmlText(FactorName(ex.names, chosen)) +
                     " pair by pair: give each difference (first level minus second) to 3 "
                     "decimals";
  html += tukey ? ", and say whether it is significant at the 5% level after Tukey's "
                  "adjustment.</p>\n"
                : ".</p>\n";
  html += "<table border=\"1\" cellpadding=\"4\">\n<tr><th>Pair</th><th>Difference</th>";
  html += tukey ? "<th>Significant (Tukey)</th></tr>\n" : "</tr>\n";
  for (const FollowupRow& r : rows) {
    if (r.family != FollowupFamily::kPairwise || r.factor != chosen) continue;
    const double tol = options.tolerance ? options.tolerance->For(r.estimate) : 0.0005;
    html += "<tr><td>" +
            HtmlText(LevelLabel(ex.names, chosen, r.level1) + " - " +
                     LevelLabel(ex.names, chosen, r.level2)) +
            "</td><td>" + Blank(r.estimate, 3, tol) + "</td>";
    if (tukey) {
      html += *r.p_tukey < 0.05 ? "<td>{1:MULTICHOICE:=yes~no}</td>"
                                : "<td>{1:MULTICHOICE:yes~=no}</td>";
    }
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

// A report in its plain form whatever the output format, as the report
// writes it to a file (one empty line first), in <pre>.
void WritePreformatted(const Exercise& ex, TextDest& dest, ExerciseReport plain) {
  dest.Write("<pre>");
  XmlEscapeDest text(dest);
  EmptyLineUnlessPaged(text, false);
  plain(ex, text, false);
  dest.Write("</pre>\n");
}

std::string FactorListHtml(const Exercise& ex) {
  const DesignNames& names = ex.names;
  std::string html = "<ul>\n";
  for (int k = 1; k <= ex.model.NumFactors; ++k) {
    std::string levels = std::to_string(ex.model.Levels[k]) + " levels";
    if (names.Names(k)) {
      levels += " (";
      for (int l = 1; l <= ex.model.Levels[k]; ++l)
        levels += (l > 1 ? ", " : "") + std::to_string(l) + " " + LevelLabel(names, k, l);
      levels += ")";
    }
    html += "<li>Factor " + FactorName(k) +
            (names.Names(k) ? " (" + HtmlText(FactorName(names, k)) + ")" : "") + ": " +
            HtmlText(levels) + ", " +
            (k <= ex.model.NumWithin ? "within subjects" : "between subjects") + "</li>\n";
  }
  if (!names.score.empty() || !names.unit.empty()) {
    html += "<li>Score: " +
            HtmlText(ScoreName(names) + (names.unit.empty() ? "" : " (" + names.unit + ")")) +
            "</li>\n";
  }
  html += "<li>" + std::to_string(ex.model.SubjectsPerGroup) + " subjects per group</li>\n</ul>\n";
  return html;
}

// The cell means as a table: a row per cell, its label and its mean (u for
// the grand mean).
void WriteCellMeansHtml(const Exercise& ex, TextDest& dest) {
  const auto row = [&ex, &dest](const std::string& label, int64_t mean) {
    const std::string value = ValueText(mean, 2, PrintDecimals(ex), ex.out.ValueDivisor);
    dest.Write("<tr><td>" + HtmlText(label) + "</td><td>" + XmlEscape(value) + "</td></tr>\n");
  };
  dest.Write("<table border=\"1\" cellpadding=\"4\">\n<tr><th>Cell</th><th>Mean</th></tr>\n");
  const CellMeanRows& rows = ex.CellMeans();
  row("u", rows.grand_mean);
  for (const CellMeanTerm& term : rows.terms) {
    std::vector<int> levels = CellLevels(term);
    for (const int64_t mean : term.means) {
      row(CellLabel(ex.names, term.factors, levels, ex.names.Empty() ? " " : ", "), mean);
      NextCell(term, levels);
    }
  }
  dest.Write("</table>\n");
}

std::string AnovaKeyHtml(const Exercise& ex) {
  const int decimals = SSDecimals(ex);
  std::string html =
      "<table border=\"1\" cellpadding=\"4\">\n<tr><th>Source</th><th>df</th><th>SS</th>"
      "<th>MS</th><th>F</th><th>p</th><th>Error term</th></tr>\n";
  for (const KeyRow& row : KeyRows(ex)) {
    html += "<tr><td>" + SourceText(ex, row) + "</td><td>" + std::to_string(row.df) + "</td><td>" +
            FormatFixed(row.ss, decimals) + "</td><td>" +
            (row.has_ms ? FormatFixed(row.ms, decimals) : "") + "</td><td>";
    if (row.has_f) {
      html += FormatFixed(row.f, kFDecimals) + "</td><td>" +
              (row.p < 0.0001 ? std::string("&lt; 0.0001") : FormatFixed(row.p, 4));
    } else if (row.t >= 2 && row.t <= ex.model.NumFixedTerms) {
      html += "not defined</td><td>";
    } else {
      html += "</td><td>";
    }
    html += "</td><td>" + XmlEscape(row.error) + "</td></tr>\n";
  }
  return html + "</table>\n";
}

void WriteFeedbackHtml(const Exercise& ex, TextDest& dest) {
  dest.Write("<h3>Design</h3>\n" + FactorListHtml(ex));
  dest.Write("<h3>Cell means</h3>\n");
  WriteCellMeansHtml(ex, dest);
  if (ex.run.ShowModel) {
    dest.Write("<h3>Model</h3>\n");
    WritePreformatted(ex, dest, WriteModelPlain);
  }
  if (ex.run.ShowEstEq) {
    dest.Write("<h3>Estimation equations</h3>\n");
    WritePreformatted(ex, dest, WriteEstEquationsPlain);
  }
  if (ex.run.ShowDecomp) {
    dest.Write("<h3>Decomposition of the scores</h3>\n");
    WritePreformatted(ex, dest, WriteDecompositionPlain);
  }
  dest.Write("<h3>ANOVA table</h3>\n" + AnovaKeyHtml(ex));
  if (ex.run.Followup) {
    // As the other reports, in <pre>; its level labels with their braces
    // as character references, as everywhere in the quiz.
    StringDest report;
    EmptyLineUnlessPaged(report, false);
    WriteFollowupPlain(ex, report, false);
    dest.Write("<h3>Follow-up tests</h3>\n<pre>" + HtmlText(report.Text()) + "</pre>\n");
  }
}

void WriteFileElement(TextDest& dest, const char* name, const QuizFileWriter& content) {
  dest.Write(std::string("      <file name=\"") + name + "\" path=\"/\" encoding=\"base64\">");
  Base64Dest bytes(dest, "\r\n");
  content(bytes);
  bytes.Close();
  dest.WriteLn("</file>");
}

}  // namespace

void WriteQuizStart(TextDest& dest, const std::string& category) {
  dest.WriteLn("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  dest.WriteLn("<quiz>");
  dest.WriteLn("  <question type=\"category\">");
  dest.WriteLn("    <category><text>" + XmlEscape(category) + "</text></category>");
  dest.WriteLn("  </question>");
}

void WriteQuizQuestion(const Exercise& ex, TextDest& dest, const std::string& name,
                       std::string_view data_long, std::string_view data_wide,
                       const QuizOptions& options) {
  WriteQuizQuestion(
      ex, dest, name, [&](TextDest& to) { to.Write(data_long); },
      [&](TextDest& to) { to.Write(data_wide); }, options);
}

void WriteQuizQuestion(const Exercise& ex, TextDest& dest, const std::string& name,
                       const QuizFileWriter& data_long, const QuizFileWriter& data_wide,
                       const QuizOptions& options) {
  const int decimals = SSDecimals(ex);
  dest.WriteLn("  <question type=\"cloze\">");
  dest.WriteLn("    <name><text>" + XmlEscape(name) + "</text></name>");
  dest.WriteLn("    <questiontext format=\"html\">");
  dest.Write("      <text>");
  CDataDest question(dest);
  if (!ex.names.scenario.empty()) question.Write("<p>" + HtmlText(ex.names.scenario) + "</p>\n");
  question.Write("<p><b>Design:</b> " + HtmlText(DesignInWords(ex)) + ".</p>\n");
  question.Write("<p>The scores:</p>\n");
  WriteRawDataHtml(ex, question);
  std::string text =
      "<p>The same data as files: <a href=\"@@PLUGINFILE@@/data-long.csv\">data-long.csv</a> "
      "(one row per score) and <a href=\"@@PLUGINFILE@@/data-wide.csv\">data-wide.csv</a> (one "
      "row per subject).</p>\n";
  text +=
      "<p>Fill in the ANOVA table, corrected for the mean: sums of squares and mean squares "
      "to " +
      std::to_string(decimals) + (decimals == 1 ? " decimal" : " decimals") +
      ", F to 2 decimals.</p>\n";
  text += AnovaBlanks(ex, options);
  if (ex.run.Followup) text += FollowupBlanks(ex, options);
  question.Write(text);
  question.Close();
  dest.WriteLn("</text>");
  WriteFileElement(dest, "data-long.csv", data_long);
  WriteFileElement(dest, "data-wide.csv", data_wide);
  dest.WriteLn("    </questiontext>");
  dest.WriteLn("    <generalfeedback format=\"html\">");
  dest.Write("      <text>");
  CDataDest feedback(dest);
  WriteFeedbackHtml(ex, feedback);
  feedback.Close();
  dest.WriteLn("</text>");
  dest.WriteLn("    </generalfeedback>");
  dest.WriteLn("    <penalty>0.3333333</penalty>");
  dest.WriteLn("    <hidden>0</hidden>");
  dest.WriteLn("  </question>");
}

void WriteQuizEnd(TextDest& dest) { dest.WriteLn("</quiz>"); }
