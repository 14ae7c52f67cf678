#include "documents/r_script.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "data/followup_tests.h"
#include "documents/csv_data.h"
#include "documents/data_layout.h"
#include "documents/design_words.h"
#include "documents/followup_csv.h"
#include "documents/variable_names.h"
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

// A string as an R literal.
std::string RString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A text as an R literal whose characters outside ASCII are \u escapes, so
// that R reads the same text in every locale (the text is valid UTF-8).
std::string RUnicodeString(const std::string& text) {
  std::string out = "\"";
  for (size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      if (text[at] == '\\' || text[at] == '"') out += '\\';
      out += text[at++];
      continue;
    }
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    char32_t c = byte & (length == 4 ? 0x07u : length == 3 ? 0x0Fu : 0x1Fu);
    for (size_t k = 1; k < length && at + k < text.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3Fu);
    at += length;
    char code[16];
    std::snprintf(code, sizeof code, c > 0xFFFF ? "\\U{%X}" : "\\u{%X}", static_cast<unsigned>(c));
    out += code;
  }
  return out + "\"";
}

// The names the script gives the factors (factor k at [k]) and the score:
// the letters and "score" without a design's names.
struct RNames {
  std::vector<std::string> factors;
  std::string score = "score";
};

RNames RNamesOf(const Exercise& ex) {
  const DesignNames& names = ex.names;
  RNames r;
  r.factors.push_back("");
  if (names.Empty()) {
    for (int k = 1; k <= ex.model.NumFactors; ++k) r.factors.push_back(FactorName(k));
    return r;
  }
  std::vector<std::string> wanted = {"subject"};
  for (int k = 1; k <= ex.model.NumFactors; ++k) wanted.push_back(AsciiFactorName(names, k));
  wanted.push_back(AsciiScoreName(names));
  const std::vector<std::string> given = RVariableNames(wanted);
  for (int k = 1; k <= ex.model.NumFactors; ++k) r.factors.push_back(given[static_cast<size_t>(k)]);
  r.score = given.back();
  return r;
}

std::string Joined(const RNames& names, const std::vector<int>& factors, const char* sep) {
  std::string text;
  for (const int k : factors)
    text += (text.empty() ? "" : sep) + names.factors[static_cast<size_t>(k)];
  return text;
}

// The aov model has error strata only with within factors and more than one
// subject per group.
bool HasStrata(const Exercise& ex) {
  return ex.model.NumWithin > 0 && ex.model.SubjectsPerGroup > 1;
}

// The stratum of the within set of fixed term c (1..NumSubjectTerms).
std::string StratumOf(const Exercise& ex, const RNames& r, int c) {
  if (!HasStrata(ex)) return "";
  const std::string within = Joined(r, FixedTermFactors(ex.model.NumFactors, c), ":");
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
std::vector<KeyRow> KeyRows(const Exercise& ex, const RNames& r) {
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
      if (from.error_varies) row.f = ExactNumber(from.f);
      row.stratum = StratumOf(ex, r, from.error_term - fixed);
      row.row = t == 1 ? "(Intercept)" : Joined(r, FixedTermFactors(ex.model.NumFactors, t), ":");
    } else {
      row.stratum = StratumOf(ex, r, t - fixed);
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

// The follow-up tests' checking code: emmeans on afex's univariate model
// (aov_ez with include_aov = TRUE), each row of fu_key against it at 1e-9
// relative. joint_tests rounds F and df for print, so a simple effect is
// compared with the same joint test formed from emmeans' contrasts,
// estimates, covariance and df function. Tukey's p is compared where the
// key has it (Kestra built without libRmath leaves it empty).
constexpr const char* kFollowupCheckCode = R"R(
if (!(requireNamespace("afex", quietly = TRUE) && requireNamespace("emmeans", quietly = TRUE))) {
  cat("\nFollow-up tests not compared: R's afex and emmeans packages are not installed.\n")
} else if (all(is.na(fu_key$p))) {
  cat("\nFollow-up tests not compared: the error terms have no df, so Kestra tests none.\n")
} else {
  suppressPackageStartupMessages({ library(afex); library(emmeans) })
  emm_options(msg.interaction = FALSE, msg.nesting = FALSE)
  fu_fit <- suppressWarnings(suppressMessages(aov_ez(
    id = "subject", dv = fu_score, data = d,
    within = if (length(fu_within)) fu_within else NULL,
    between = if (length(fu_between)) fu_between else NULL, include_aov = TRUE)))
  fu_same <- function(k, v, floor = 0) {
    if (is.na(k)) return(TRUE)  # not in the key: nothing to compare
    !is.na(v) && abs(k - v) <= 1e-9 * max(abs(v), floor, 1e-300)
  }
  # The emmeans of a factor, at each level of another when by is given.
  fu_emmeans <- function(x, by) {
    means_of <- if (by == "") as.formula(paste("~", x)) else as.formula(paste("~", x, "|", by))
    suppressMessages(emmeans(fu_fit, means_of, model = "univariate"))
  }
  # The pairs of one family, unadjusted and adjusted, in emmeans' order
  # (1 - 2, 1 - 3, ..., 2 - 3, ...), which is the key's.
  # afex may rename the levels of a within factor (make.names): a level
  # is found by its place in the model's levels.
  fu_pairs <- function(x, by, level) {
    emm <- fu_emmeans(x, by)
    con <- pairs(emm)
    t <- lapply(c("none", "tukey", "holm", "bonferroni"),
                function(a) as.data.frame(summary(con, adjust = a, infer = c(FALSE, TRUE))))
    if (by != "") {
      at <- emm@levels[[by]][level]
      t <- lapply(t, function(x) x[as.character(x[[by]]) == at, ])
    }
    t
  }
  fu_joint <- function(x, by, level) {
    emm <- fu_emmeans(x, by)
    con <- pairs(emm)
    con <- con[as.character(con@grid[[by]]) == emm@levels[[by]][level]]
    q <- qr(t(con@linfct))
    tq <- t(qr.Q(q))[seq_len(q$rank), , drop = FALSE]
    z <- tq %*% con@bhat
    f <- sum(z * solve(tq %*% con@V %*% t(tq), z)) / q$rank
    df2 <- min(apply(tq, 1, function(k) con@dffun(k, con@dfargs)))
    c(df1 = q$rank, df2 = df2, F = f, p = pf(f, q$rank, df2, lower.tail = FALSE))
  }
  fu_differ <- 0
  for (i in seq_len(nrow(fu_key))) {
    k <- fu_key[i, ]
    if (k$family == "simple") {
      j <- fu_joint(k$term, k$by, k$by_level)
      ok <- fu_same(k$df1, j[["df1"]]) && fu_same(k$df2, j[["df2"]]) &&
        fu_same(k$statistic, j[["F"]], 1) && fu_same(k$p, j[["p"]])
    } else {
      t <- fu_pairs(k$term, k$by, k$by_level)
      L <- length(fu_emmeans(k$term, "")@levels[[k$term]])
      m <- sum(L - seq_len(k$level1 - 1)) + k$level2 - k$level1  # the pair's place
      ok <- nrow(t[[1]]) == L * (L - 1) / 2
      if (ok) {
        r <- t[[1]][m, ]
        ok <- fu_same(k$estimate, r$estimate, r$SE) && fu_same(k$se, r$SE) &&
          fu_same(k$df2, r$df) && fu_same(k$statistic, r$t.ratio, 1) &&
          fu_same(k$p, r$p.value) && fu_same(k$p_tukey, t[[2]]$p.value[m]) &&
          fu_same(k$p_holm, t[[3]]$p.value[m]) && fu_same(k$p_bonferroni, t[[4]]$p.value[m])
      }
    }
    if (!ok) {
      fu_differ <- fu_differ + 1
      cat("DIFFERS:", k$family, k$term, k$by, k$by_level, k$level1, k$level2, "\n")
    }
  }
  if (fu_differ == 0) {
    cat("\nKestra's follow-up tests were reproduced: all", nrow(fu_key),
        "rows agree with emmeans.\n")
  } else {
    cat("\nKestra's follow-up tests were NOT reproduced:", fu_differ, "of", nrow(fu_key),
        "rows differ.\n")
    if (!interactive()) quit(save = "no", status = 1)
  }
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

// A value of the follow-up key, NA where the row has none.
std::string NumberOrNa(bool has, double value) { return has ? ExactNumber(value) : "NA"; }

// With FOLLOWUP+: the follow-up rows as fu_key (factor and level names as
// the script's own factor() lines form them) and the code that compares them
// with emmeans.
void WriteFollowupCheck(const Exercise& ex, TextDest& dest, const RNames& rn) {
  const std::vector<FollowupRow>& rows = ex.Followup();
  const auto column = [&](const char* name, auto cell) {
    std::string text = "  " + std::string(name) + " = c(";
    for (size_t i = 0; i < rows.size(); ++i) text += (i > 0 ? ", " : "") + cell(rows[i]);
    dest.WriteLn(text + "),");
  };
  const auto factor = [&](int k) { return RString(rn.factors[static_cast<size_t>(k)]); };
  const auto pair = [](const FollowupRow& r) { return r.family != FollowupFamily::kSimple; };
  const auto tested = [](const FollowupRow& r) { return r.no_test == FollowupNoTest::kNone; };
  const auto index = [](bool has, int value) { return has ? std::to_string(value) : "NA"; };
  dest.LineEnd();
  if (rows.empty()) {
    dest.WriteLn("cat(\"\\nNo follow-up tests: the design has no factor.\\n\")");
    return;
  }
  dest.WriteLn("# Kestra's follow-up tests, compared with emmeans on afex's univariate model");
  dest.WriteLn("# when both packages are installed. A row names its factors as the columns");
  dest.WriteLn("# of d and its levels by their places in the factor's levels.");
  std::vector<int> within, between;
  for (int k = 1; k <= ex.model.NumFactors; ++k)
    (k <= ex.model.NumWithin ? within : between).push_back(k);
  const auto names = [&](const std::vector<int>& factors) {
    if (factors.empty()) return std::string("character(0)");
    std::string text = "c(";
    for (size_t i = 0; i < factors.size(); ++i) text += (i > 0 ? ", " : "") + factor(factors[i]);
    return text + ")";
  };
  dest.WriteLn("fu_score <- " + RString(rn.score));
  dest.WriteLn("fu_within <- " + names(within));
  dest.WriteLn("fu_between <- " + names(between));
  dest.WriteLn("fu_key <- data.frame(");
  column("family", [](const FollowupRow& r) { return RString(FamilyWord(r.family)); });
  column("term", [&](const FollowupRow& r) { return factor(r.factor); });
  column("by", [&](const FollowupRow& r) {
    return r.by_factor ? factor(r.by_factor) : std::string("\"\"");
  });
  column("by_level", [&](const FollowupRow& r) { return index(r.by_factor > 0, r.by_level); });
  column("level1", [&](const FollowupRow& r) { return index(pair(r), r.level1); });
  column("level2", [&](const FollowupRow& r) { return index(pair(r), r.level2); });
  column("estimate", [&](const FollowupRow& r) { return NumberOrNa(pair(r), r.estimate); });
  column("se", [&](const FollowupRow& r) { return NumberOrNa(pair(r) && tested(r), r.se); });
  column("df1", [&](const FollowupRow& r) { return NumberOrNa(!pair(r) && tested(r), r.df1); });
  column("df2", [&](const FollowupRow& r) { return NumberOrNa(tested(r), r.df2); });
  column("statistic", [&](const FollowupRow& r) { return NumberOrNa(tested(r), r.statistic); });
  column("p", [&](const FollowupRow& r) { return NumberOrNa(tested(r), r.p); });
  column("p_tukey", [&](const FollowupRow& r) {
    return NumberOrNa(pair(r) && tested(r) && r.p_tukey, r.p_tukey.value_or(0.0));
  });
  column("p_holm",
         [&](const FollowupRow& r) { return NumberOrNa(pair(r) && tested(r), r.p_holm); });
  column("p_bonferroni",
         [&](const FollowupRow& r) { return NumberOrNa(pair(r) && tested(r), r.p_bonferroni); });
  dest.WriteLn("  stringsAsFactors = FALSE)");
  WriteLines(dest, kFollowupCheckCode);
}

}  // namespace

void WriteAnovaScript(const Exercise& ex, TextDest& dest, const std::string& data_file) {
  const int W = ex.model.NumWithin, F = ex.model.NumFactors;
  const DesignNames& names = ex.names;
  const bool named = !names.Empty();
  const RNames rn = RNamesOf(ex);
  dest.WriteLn("# Kestra's ANOVA key, reproduced with R's aov.");
  dest.WriteLn("# Design: " + DesignShortName(ex) + ".");
  // A comment ends at the line's end, and the names are one line each.
  dest.WriteLn("# " + DesignInWords(ex) + ".");
  dest.WriteLn("# Run it with Rscript, or source() it in R: it reads " + data_file);
  dest.WriteLn("# from its own folder and needs base R only. The last line says whether");
  dest.WriteLn("# every df, SS and F of Kestra's key was reproduced.");
  if (ex.run.Followup) {
    dest.WriteLn("# The follow-up tests are compared with R's emmeans after it, when afex and");
    dest.WriteLn("# emmeans are installed; the script says so when they are not.");
  }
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
  if (named) {
    // The file's columns carry the design's names as they are; the script
    // gives them R names of its own and the factors their level labels.
    // Every column is read as text, so that no label reads as a number, a
    // truth value or NA ("007", "TRUE", "NA"); the score is made a number.
    dest.WriteLn("d <- read.csv(file.path(script_folder(), " + RString(data_file) +
                 "), colClasses = \"character\", na.strings = character(0),");
    dest.WriteLn("              check.names = FALSE, encoding = \"UTF-8\")");
    std::string columns = "\"subject\"";
    for (int k = W + 1; k <= F; ++k) columns += ", \"" + rn.factors[static_cast<size_t>(k)] + "\"";
    for (int k = 1; k <= W; ++k) columns += ", \"" + rn.factors[static_cast<size_t>(k)] + "\"";
    dest.WriteLn("# The columns: subject, then");
    for (int k = W + 1; k <= F; ++k)
      dest.WriteLn("#   " + rn.factors[static_cast<size_t>(k)] + ": " + FactorName(names, k));
    for (int k = 1; k <= W; ++k)
      dest.WriteLn("#   " + rn.factors[static_cast<size_t>(k)] + ": " + FactorName(names, k));
    dest.WriteLn("#   " + rn.score + ": " + ScoreName(names) +
                 (names.unit.empty() ? "" : " (" + names.unit + ")"));
    dest.WriteLn("names(d) <- c(" + columns + ", \"" + rn.score + "\")");
    dest.WriteLn("d$" + rn.score + " <- as.numeric(d$" + rn.score + ")");
  } else {
    dest.WriteLn("d <- read.csv(file.path(script_folder(), " + RString(data_file) +
                 "), stringsAsFactors = FALSE)");
  }
  dest.WriteLn("d$subject <- factor(d$subject)");
  for (int k = 1; k <= F; ++k) {
    const std::string x = "d$" + rn.factors[static_cast<size_t>(k)];
    if (named) {
      std::string levels;
      for (int l = 1; l <= ex.model.Levels[k]; ++l)
        levels += (l > 1 ? ", " : "") + RUnicodeString(LevelLabel(names, k, l));
      dest.WriteLn(x + " <- factor(" + x + ", levels = c(" + levels + "))");
    } else {
      dest.WriteLn(x + " <- factor(" + x + ", levels = paste0(\"" + FactorName(k) +
                   "\", 1:" + std::to_string(ex.model.Levels[k]) + "))");
    }
  }
  dest.LineEnd();

  std::vector<int> all, within;
  for (int k = 1; k <= F; ++k) all.push_back(k);
  for (int k = 1; k <= W; ++k) within.push_back(k);
  std::string formula = rn.score + " ~ " + (F > 0 ? Joined(rn, all, " * ") : std::string("1"));
  if (HasStrata(ex)) {
    formula += " + Error(subject/" +
               (W > 1 ? "(" + Joined(rn, within, " * ") + ")" : Joined(rn, within, "")) + ")";
  }
  dest.WriteLn("# Effect coding, as Kestra's model has it.");
  dest.WriteLn("old_options <- options(contrasts = c(\"contr.sum\", \"contr.poly\"))");
  dest.WriteLn("fit <- aov(" + formula + ", data = d)");
  dest.WriteLn("fitted_table <- summary(fit)");
  dest.WriteLn("print(fitted_table)");
  dest.LineEnd();

  const std::vector<KeyRow> rows = KeyRows(ex, rn);
  dest.WriteLn("# Kestra's key: every row of its ANOVA table, and where aov shows it.");
  dest.WriteLn(std::string("corrected <- ") + (ex.run.Corrected ? "TRUE" : "FALSE") +
               "  # the total corrected for the grand mean");
  dest.WriteLn("key <- data.frame(");
  dest.WriteLn("  source = " + Column(rows, [](const KeyRow& r) { return RString(r.source); }) +
               ",");
  dest.WriteLn("  df = " + Column(rows, [](const KeyRow& r) { return std::to_string(r.df); }) +
               ",");
  dest.WriteLn("  SS = " + Column(rows, [](const KeyRow& r) { return ExactNumber(r.ss); }) + ",");
  dest.WriteLn("  F = " + Column(rows, [](const KeyRow& r) { return r.f; }) + ",");
  dest.WriteLn("  stratum = " + Column(rows, [](const KeyRow& r) { return RString(r.stratum); }) +
               ",");
  dest.WriteLn("  row = " + Column(rows, [](const KeyRow& r) { return RString(r.row); }) + ",");
  dest.WriteLn("  stringsAsFactors = FALSE)");

  if (rn.score == "score") {
    WriteLines(dest, kCheckCode);
  } else {
    std::string code = kCheckCode;
    const std::string from = "d$score", to = "d$" + rn.score;
    for (size_t at = code.find(from); at != std::string::npos; at = code.find(from, at + to.size()))
      code.replace(at, from.size(), to);
    WriteLines(dest, code);
  }
  if (ex.run.Followup) WriteFollowupCheck(ex, dest, rn);
}
