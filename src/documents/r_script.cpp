#include "documents/r_script.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "documents/data_layout.h"
#include "documents/design_words.h"
#include "model/factor_names.h"
#include "model/model_state.h"
#include "reports/anova_rows.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"

// How Kestra's terms meet aov's table. With within factors aov is fitted as
// score ~ A * B * ... + Error(subject / (within factors)): the error strata
// are the subject term crossed with each set of within factors ("subject",
// "subject:A", "subject:A:B", ...), which are exactly Kestra's subject terms.
// A fixed term lies in the stratum of its own within factors, where aov tests
// it against that stratum's residual: Kestra's error term of the fixed term
// (ErrorTerm). So a fixed term is the row of its factors joined by ':' in
// the stratum of its within factors, and a subject term is the Residuals row
// of its stratum. Without within factors, or with one subject per group (all
// subject terms then have no df and no stratum holds a residual; a single
// subject would not even form a stratum), the plain aov gives the same rows in
// one table, the only subject term being its Residuals row. aov does not test
// the grand mean: the plain table has it under summary(intercept = TRUE);
// with strata the script forms its SS, N times the squared mean, and tests it
// against the residual of the "subject" stratum, Kestra's error term S.
// Terms without df have no row in aov's table, which the script reads as
// df 0 and SS 0. An F that Kestra prints as the fixed ratio (its error term
// has no df or no variation) is not a ratio R can reproduce: the key holds NA
// there and the script says that it skipped it.

namespace {

// The shortest text of 15 to 17 significant digits that reads back as the
// same double. The program never sets a locale, so printf and strtod use the
// C locale's decimal point.
std::string Number(double value) {
  char buffer[64];
  for (int digits = 15;; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    if (digits == 17 || std::strtod(buffer, nullptr) == value) return buffer;
  }
}

// A string as an R literal.
std::string RString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The factors of fixed term t (bit k - 1 of t - 1 stands for factor k).
std::vector<int> FactorsOf(const Exercise& ex, int t) {
  std::vector<int> factors;
  for (int k = 1; k <= ex.model.NumFactors; ++k)
    if (((t - 1) >> (k - 1)) & 1) factors.push_back(k);
  return factors;
}

std::string Joined(const std::vector<int>& factors, const char* sep) {
  std::string text;
  for (const int k : factors) text += (text.empty() ? "" : sep) + FactorName(k);
  return text;
}

// The aov model has error strata only with within factors and more than one
// subject per group.
bool HasStrata(const Exercise& ex) {
  return ex.model.NumWithin > 0 && ex.model.SubjectsPerGroup > 1;
}

// The stratum of the within set of fixed term c (1..NumSubjectTerms).
std::string StratumOf(const Exercise& ex, int c) {
  if (!HasStrata(ex)) return "";
  const std::string within = Joined(FactorsOf(ex, c), ":");
  return within.empty() ? "subject" : "subject:" + within;
}

struct KeyRow {
  std::string source;  ///< Kestra's name of the row
  int df;
  double ss;
  std::string f;        ///< the F ratio, or NA
  std::string stratum;  ///< aov's stratum ("" for the plain table)
  std::string row;      ///< aov's row name in it ("" for the total)
};

// The key from the rows of the ANOVA table (reports/anova_rows.h).
std::vector<KeyRow> KeyRows(const Exercise& ex) {
  std::vector<KeyRow> rows;
  const int fixed = ex.model.NumFixedTerms;
  for (const AnovaRow& from : ex.Anova(ex.run.Corrected)) {
    const int t = from.term;
    if (t == 0) {
      rows.push_back({"TOTAL", from.df, from.ss / ex.out.SSDivisor, "NA", "", ""});
      continue;
    }
    KeyRow row{ex.model.TermName[static_cast<size_t>(t)],
               from.df,
               from.ss / ex.out.SSDivisor,
               "NA",
               "",
               ""};
    if (from.tested) {
      if (from.error_varies) row.f = Number(from.f);
      row.stratum = StratumOf(ex, from.error_term - fixed);
      row.row = t == 1 ? "(Intercept)" : Joined(FactorsOf(ex, t), ":");
    } else {
      row.stratum = StratumOf(ex, t - fixed);
      row.row = "Residuals";
    }
    rows.push_back(row);
  }
  return rows;
}

// One column of the key as an R vector: c(a, b, ...).
template <typename F>
std::string Column(const std::vector<KeyRow>& rows, F cell) {
  std::string text = "c(";
  for (size_t i = 0; i < rows.size(); ++i) text += (i > 0 ? ", " : "") + cell(rows[i]);
  return text + ")";
}

// The checking code, the same for every design: it reads the table that aov
// printed into the rows of the key and compares them.
constexpr const char* kCheckCode = R"R(
# aov's tables as rows: stratum, row name, Df, Sum Sq, F value.
as_rows <- function(tab, stratum) {
  data.frame(stratum = rep(stratum, nrow(tab)), row = trimws(rownames(tab)),
             df = tab[["Df"]], SS = tab[["Sum Sq"]],
             F = if ("F value" %in% names(tab)) tab[["F value"]] else rep(NA_real_, nrow(tab)),
             stringsAsFactors = FALSE)
}
if (inherits(fit, "aovlist")) {
  r <- do.call(rbind, lapply(names(fitted_table), function(name)
    as_rows(fitted_table[[name]][[1]], sub("^Error: ", "", name))))
  # The grand mean, which aov does not test: N times the squared mean,
  # against the residual of the subject stratum.
  ss_u <- nrow(d) * mean(d$score)^2
  e <- r[r$stratum == "subject" & r$row == "Residuals", ]
  f_u <- if (nrow(e) == 1 && e$df > 0) ss_u / (e$SS / e$df) else NA_real_
  r <- rbind(r, data.frame(stratum = "subject", row = "(Intercept)", df = 1, SS = ss_u,
                           F = f_u, stringsAsFactors = FALSE))
} else {
  r <- as_rows(summary(fit, intercept = TRUE)[[1]], "")
}

# all.equal at 1e-9, relative to the key's value; a value of 0 is compared
# on the scale of the total sum of squares.
total_ss <- sum(d$score^2)
same <- function(k, v) {
  if (is.na(k) || is.na(v)) return(is.na(k) && is.na(v))
  scale <- if (k != 0) abs(k) else if (total_ss > 0) total_ss else NULL
  isTRUE(all.equal(k, v, tolerance = 1e-9, scale = scale))
}
differ <- 0
cat("\nKestra's key against R:\n")
cat(sprintf("%-12s %6s %6s %16s %16s %12s %12s\n",
            "Source", "df", "R df", "SS", "R SS", "F", "R F"))
for (i in seq_len(nrow(key))) {
  k <- key[i, ]
  if (k$source == "TOTAL") {
    v <- list(df = nrow(d) - corrected,
              SS = if (corrected) sum((d$score - mean(d$score))^2) else sum(d$score^2),
              F = NA_real_)
  } else {
    m <- r[r$stratum == k$stratum & r$row == k$row, ]
    v <- if (nrow(m) == 1) list(df = m$df, SS = m$SS, F = m$F)
         else list(df = 0, SS = 0, F = NA_real_)  # a term without df has no row
  }
  f_checked <- !is.na(k$F)
  ok <- same(k$df, v$df) && same(k$SS, v$SS) && (!f_checked || same(k$F, v$F))
  if (!ok) differ <- differ + 1
  cat(sprintf("%-12s %6d %6d %16.8g %16.8g %12s %12s  %s\n", k$source, as.integer(k$df),
              as.integer(v$df), k$SS, v$SS,
              if (f_checked) sprintf("%.6g", k$F) else "-",
              if (is.na(v$F)) "-" else sprintf("%.6g", v$F),
              if (ok) "ok" else "DIFFERS"))
}
skipped <- key$source[is.na(key$F) & key$row != "Residuals" & key$source != "TOTAL"]
if (length(skipped) > 0)
  cat("F not compared for", paste(skipped, collapse = ", "),
      "(the error term has no df or no variation: Kestra prints the fixed ratio 999.999)\n")
options(old_options)
if (differ == 0) {
  cat("Kestra's key was reproduced: every df, SS and F agrees with R.\n")
} else {
  cat("Kestra's key was NOT reproduced:", differ, "of", nrow(key), "rows differ.\n")
  if (!interactive()) quit(save = "no", status = 1)
}
)R";

// Writes each line of the text with the destination's line end.
void WriteLines(TextDest& dest, std::string_view text) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    dest.WriteLn(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
}

}  // namespace

void WriteAnovaScript(const Exercise& ex, TextDest& dest, const std::string& data_file) {
  const int W = ex.model.NumWithin, F = ex.model.NumFactors;
  dest.WriteLn("# Kestra's ANOVA key, reproduced with R's aov.");
  dest.WriteLn("# Design: " + DesignShortName(ex) + ".");
  dest.WriteLn("# " + DesignInWords(ex) + ".");
  dest.WriteLn("# Run it with Rscript, or source() it in R: it reads " + data_file);
  dest.WriteLn("# from its own folder and needs base R only. The last line says whether");
  dest.WriteLn("# every df, SS and F of Kestra's key was reproduced.");
  dest.LineEnd();
  WriteLines(dest, R"R(script_folder <- function() {
  for (i in rev(seq_len(sys.nframe()))) {  # source()d: the file source() reads
    file <- sys.frame(i)$ofile
    if (!is.null(file)) return(dirname(normalizePath(file)))
  }
  file <- sub("^--file=", "", grep("^--file=", commandArgs(FALSE), value = TRUE))
  if (length(file) == 1)  # run by Rscript, which writes a space as ~+~
    return(dirname(normalizePath(gsub("~+~", " ", file, fixed = TRUE))))
  getwd()
}
)R");
  dest.WriteLn("d <- read.csv(file.path(script_folder(), " + RString(data_file) +
               "), stringsAsFactors = FALSE)");
  dest.WriteLn("d$subject <- factor(d$subject)");
  for (int k = 1; k <= F; ++k) {
    const std::string x = "d$" + FactorName(k);
    dest.WriteLn(x + " <- factor(" + x + ", levels = paste0(\"" + FactorName(k) +
                 "\", 1:" + std::to_string(ex.model.Levels[k]) + "))");
  }
  dest.LineEnd();

  std::vector<int> all, within;
  for (int k = 1; k <= F; ++k) all.push_back(k);
  for (int k = 1; k <= W; ++k) within.push_back(k);
  std::string formula = "score ~ " + (F > 0 ? Joined(all, " * ") : std::string("1"));
  if (HasStrata(ex)) {
    formula += " + Error(subject/" +
               (W > 1 ? "(" + Joined(within, " * ") + ")" : Joined(within, "")) + ")";
  }
  dest.WriteLn("# Effect coding, as Kestra's model has it.");
  dest.WriteLn("old_options <- options(contrasts = c(\"contr.sum\", \"contr.poly\"))");
  dest.WriteLn("fit <- aov(" + formula + ", data = d)");
  dest.WriteLn("fitted_table <- summary(fit)");
  dest.WriteLn("print(fitted_table)");
  dest.LineEnd();

  const std::vector<KeyRow> rows = KeyRows(ex);
  dest.WriteLn("# Kestra's key: every row of its ANOVA table, and where aov shows it.");
  dest.WriteLn(std::string("corrected <- ") + (ex.run.Corrected ? "TRUE" : "FALSE") +
               "  # the total corrected for the grand mean");
  dest.WriteLn("key <- data.frame(");
  dest.WriteLn("  source = " + Column(rows, [](const KeyRow& r) { return RString(r.source); }) +
               ",");
  dest.WriteLn("  df = " + Column(rows, [](const KeyRow& r) { return std::to_string(r.df); }) +
               ",");
  dest.WriteLn("  SS = " + Column(rows, [](const KeyRow& r) { return Number(r.ss); }) + ",");
  dest.WriteLn("  F = " + Column(rows, [](const KeyRow& r) { return r.f; }) + ",");
  dest.WriteLn("  stratum = " + Column(rows, [](const KeyRow& r) { return RString(r.stratum); }) +
               ",");
  dest.WriteLn("  row = " + Column(rows, [](const KeyRow& r) { return RString(r.row); }) + ",");
  dest.WriteLn("  stringsAsFactors = FALSE)");

  WriteLines(dest, kCheckCode);
}
