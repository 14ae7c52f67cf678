/*
 * Prints the effect sizes and then the sphericity statistics of the ANOVA terms, as aligned text
 * or as two LaTeX tables. Both writers take the kept ANOVA rows from the exercise, let
 * EffectSizesOfRows derive the values, and go over the result twice, once for each table. No
 * statistic is computed here: small helpers turn an optional number into a cell and an absent one
 * into a dash. The formulas in the heads are fixed text, so a change to the computation has to be
 * carried over to them by hand.
 */
#include "reports/effect_size_report.h"

#include <optional>
#include <string>
#include <vector>

#include "data/effect_sizes.h"
#include "model/model_state.h"
#include "reports/anova_rows.h"
#include "settings/run_settings.h"
#include "units/number_format.h"

namespace {

// Four decimals go with the 0.0001 limit in PValueText, the smallest p other than zero that they
// can show.
constexpr int kDecimals = 4;
constexpr const char* kNotApplicable = "-";

// A value right-aligned in its column, with at least one blank before it so
// that a value wider than the column never runs into the one before.
std::string Column(const std::optional<double>& value, int width) {
  // PadLeft leaves no blank when the text fills the column: at width 9, "1234.5678" has nine
  // characters, so a blank goes in front and the rest of the row moves right by one. The cell is
  // never empty, so front() is valid.
  std::string cell = PadLeft(value ? FormatFixed(*value, kDecimals) : kNotApplicable, width);
  if (cell.front() != ' ') cell.insert(cell.begin(), ' ');
  return cell;
}

// Both forms of PValueText, "p = 0.0123" and "p < 0.0001", take exactly ten columns, so no blank
// follows them; the next cell has to bring its own, as Column does.
std::string PCell(const std::optional<double>& p) {
  return PadRight(p ? PValueText(*p) : kNotApplicable, 10);
}

const std::string& Name(const Exercise& ex, int t) {
  return ex.model.TermName[static_cast<size_t>(t)];
}

// Why a term has no sphericity statistics; empty when it has them.
std::string NoSphericity(SphericityCase status) {
  switch (status) {
    case SphericityCase::kNoWithin:
      return "no within factor: no sphericity applies";
    case SphericityCase::kOneDf:
      return "1 within df: no sphericity applies";
    case SphericityCase::kSingular:
      return "error SSP matrix singular: not available";
    case SphericityCase::kTested:
      break;
  }
  return "";
}

// By these formulas an SS of 20 with an error SS of 60 has a partial eta2 of 20 / 80 = 0.25 and an
// f of sqrt(0.25 / 0.75) = 0.5774.
const char* const kPlainHead[] = {
    "p             upper tail of F on the df of the term and of its error term",
    "eta2          SS / total SS corrected for the mean",
    "partial eta2  SS / (SS + SS of the error term)",
    "gen. eta2     SS / (SS + SS of all subject terms), every factor manipulated",
    "Cohen's f     sqrt(partial eta2 / (1 - partial eta2))",
    "-             does not apply",
};

// For k = 2, n = 10 and S with 3 and 1 on its diagonal and zeros elsewhere, W = 3 / 2^2 = 0.75 and
// GG = 16 / (2 * 10) = 0.8. With equal diagonal values GG is 1 and HF is (22 - 2) / (2 * 8) =
// 1.25, the case where p HF takes 1 instead.
const char* const kPlainSphericityHead[] = {
    "Sphericity of the within part of each term: S is the error SSP matrix of its",
    "k within contrasts, n the df of the subjects within the groups.",
    "Mauchly W     det(S) / (trace(S) / k)^k; p by chi-square, second-order term",
    "GG epsilon    Greenhouse-Geisser: trace(S)^2 / (k trace(S^2))",
    "HF epsilon    Huynh-Feldt: ((n + 1) k GG - 2) / (k (n - k GG))",
    "p GG, p HF    F on both df times the epsilon (an HF epsilon above 1 as 1)",
};

const char* const kLatexHead[] = {
    "$p$: upper tail of $F$ on the df of the term and of its error term;",
    "$\\eta^2 = SS / SS_{\\mathrm{total}}$, the total corrected for the mean;",
    "$\\eta^2_p = SS / (SS + SS_{\\mathrm{error}})$;",
    "$\\eta^2_G = SS / (SS + \\sum SS_{\\mathrm{subjects}})$, every factor manipulated;",
    "$f = \\sqrt{\\eta^2_p / (1 - \\eta^2_p)}$ (Cohen's $f$); -- does not apply.",
};

const char* const kLatexSphericityHead[] = {
    "Sphericity of the within part of each term, with $S$ the error SSP matrix of",
    "its $k$ within contrasts and $n$ the df of the subjects within the groups:",
    "Mauchly's $W = \\det S / (\\mathrm{tr}\\,S / k)^k$, its $p$ by chi-square with the",
    "second-order term;",
    "Greenhouse-Geisser $\\varepsilon_{GG} = (\\mathrm{tr}\\,S)^2 / (k\\,\\mathrm{tr}\\,S^2)$;",
    "Huynh-Feldt $\\varepsilon_{HF} = ((n + 1) k \\varepsilon_{GG} - 2) / "
    "(k (n - k \\varepsilon_{GG}))$;",
    "$p_{GG}$, $p_{HF}$: $F$ on both df times $\\varepsilon$ ($\\varepsilon_{HF}$ above 1 "
    "as 1).",
};

// The array comes by reference so that its length is deduced; a line added to a head needs no
// count changed.
template <size_t N>
void WriteLines(TextDest& dest, const char* const (&lines)[N]) {
  for (const char* line : lines) {
    dest.Write(line);
    dest.LineEnd();
  }
}

std::string LatexName(const Exercise& ex, int t) {
  // Only the grand mean "u" is replaced; other names go into the table as they stand.
  return Name(ex, t) == "u" ? std::string("$\\mu$") : Name(ex, t);
}

std::string LatexP(const std::optional<double>& p) {
  // The dollars are needed for "<", which the default LaTeX text font sets as another character.
  return p ? "$" + PValueText(*p) + "$" : std::string("--");
}

std::string LatexValue(const std::optional<double>& value) {
  return value ? FormatFixed(*value, kDecimals) : std::string("--");
}

}  // namespace

std::string PValueText(double p) {
  // The limit is tested on the unrounded p: 0.00009996 prints as "p < 0.0001", although rounding
  // would give 0.0001, and 0.0001 itself prints as "p = 0.0001".
  if (p < 0.0001) return "p < 0.0001";
  return "p = " + FormatFixed(p, kDecimals);
}

void WriteEffectSizesPlain(const Exercise& ex, TextDest& dest, bool /*paged*/) {
  const std::vector<TermEffects> all = EffectSizesOfRows(ex.model, ex.Anova(ex.run.Corrected));
  dest.Write("EFFECT SIZES:");
  dest.LineEnd();
  WriteLines(dest, kPlainHead);
  // The widths here are repeated in the row loop below; change both together or the heads no
  // longer stand over their columns.
  dest.Write(PadRight("Source", 12) + PadRight("p", 10) + PadLeft("eta2", 9) +
             PadLeft("partial eta2", 14) + PadLeft("gen. eta2", 11) + PadLeft("Cohen's f", 11));
  dest.LineEnd();
  for (const TermEffects& r : all) {
    dest.Write(PadRight(Name(ex, r.t), 12) + PCell(r.p) + Column(r.eta2, 9) +
               Column(r.partial_eta2, 14) + Column(r.generalized_eta2, 11) +
               Column(r.cohens_f, 11));
    dest.LineEnd();
  }
  dest.LineEnd();
  WriteLines(dest, kPlainSphericityHead);
  dest.Write(PadRight("Source", 12) + PadLeft("Mauchly W", 9) + "  " + PadRight("p", 10) +
             PadLeft("GG eps", 8) + "  " + PadRight("p GG", 10) + PadLeft("HF eps", 8) + "  " +
             "p HF");
  dest.LineEnd();
  for (const TermEffects& r : all) {
    const Sphericity& s = r.sphericity;
    std::string row = PadRight(Name(ex, r.t), 12);
    // The values of s are printed only in the tested case. The other cases put their reason in
    // place of all six cells. The last p is not padded, so the row ends without blanks.
    if (s.status == SphericityCase::kTested) {
      row += Column(s.mauchly_w, 9) + "  " + PCell(s.mauchly_p) + Column(s.gg_epsilon, 8) + "  " +
             PCell(r.p_gg) + Column(s.hf_epsilon, 8) + "  " +
             (r.p_hf ? PValueText(*r.p_hf) : kNotApplicable);
    } else {
      row += NoSphericity(s.status);
    }
    dest.Write(row);
    dest.LineEnd();
  }
}

void WriteEffectSizesLatex(const Exercise& ex, TextDest& dest, bool /*paged*/) {
  const std::vector<TermEffects> all = EffectSizesOfRows(ex.model, ex.Anova(ex.run.Corrected));
  dest.Write("EFFECT SIZES:");
  dest.LineEnd();
  WriteLines(dest, kLatexHead);
  // The empty line ends the paragraph of formulas, so the table starts a new one.
  dest.LineEnd();
  dest.Write("\\begin{tabular}{lrrrrr}");
  dest.LineEnd();
  dest.Write("Source & $p$ & $\\eta^2$ & $\\eta^2_p$ & $\\eta^2_G$ & $f$ \\\\");
  dest.LineEnd();
  dest.Write("\\hline");
  dest.LineEnd();
  for (const TermEffects& r : all) {
    dest.Write(PadRight(LatexName(ex, r.t), 12) + " & " + LatexP(r.p) + " & " + LatexValue(r.eta2) +
               " & " + LatexValue(r.partial_eta2) + " & " + LatexValue(r.generalized_eta2) + " & " +
               LatexValue(r.cohens_f) + " \\\\");
    dest.LineEnd();
  }
  dest.Write("\\end{tabular}");
  dest.LineEnd();
  dest.LineEnd();
  WriteLines(dest, kLatexSphericityHead);
  dest.LineEnd();
  dest.Write("\\begin{tabular}{lrrrrrr}");
  dest.LineEnd();
  dest.Write(
      "Source & $W$ & $p$ & $\\varepsilon_{GG}$ & $p_{GG}$ & $\\varepsilon_{HF}$ & $p_{HF}$ "
      "\\\\");
  dest.LineEnd();
  dest.Write("\\hline");
  dest.LineEnd();
  for (const TermEffects& r : all) {
    const Sphericity& s = r.sphericity;
    std::string row = PadRight(LatexName(ex, r.t), 12) + " & ";
    if (s.status == SphericityCase::kTested) {
      row += LatexValue(s.mauchly_w) + " & " + LatexP(s.mauchly_p) + " & " +
             LatexValue(s.gg_epsilon) + " & " + LatexP(r.p_gg) + " & " + LatexValue(s.hf_epsilon) +
             " & " + LatexP(r.p_hf);
    } else {
      // The reason spans the six columns after the name, which fills the seven of "lrrrrrr".
      row += "\\multicolumn{6}{l}{" + NoSphericity(s.status) + "}";
    }
    dest.Write(row + " \\\\");
    dest.LineEnd();
  }
  dest.Write("\\end{tabular}");
  dest.LineEnd();
}
