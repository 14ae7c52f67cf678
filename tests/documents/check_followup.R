# Kestra's followup.csv against R's emmeans on afex's univariate model
# (aov_ez with include_aov = TRUE, emmeans(..., model = "univariate")), value
# by value, for every folder named on the command line (each holding
# data-long.csv and followup.csv as write_sample_documents writes them).
#   Rscript check_followup.R FOLDER...
# Relative tolerance 1e-9 for every value, df and p included. joint_tests
# rounds its F and df2 for print, so the simple effects are checked against
# the same joint test formed from emmeans' own contrasts, estimates,
# covariance and df function, and that against joint_tests' rounded row.
# A folder whose subjects are one per group (error terms without df) must
# have no test in any row. Prints one line per failure and exits with
# status 1 if there was any.
suppressPackageStartupMessages({
  library(afex)
  library(emmeans)
})
emm_options(msg.interaction = FALSE, msg.nesting = FALSE)

folders <- commandArgs(trailingOnly = TRUE)
failures <- 0L
checked <- 0L

fail <- function(folder, what) {
  cat("FAIL", basename(folder), ":", what, "\n")
  failures <<- failures + 1L
}

# floor: an absolute tolerance on the scale of the value (a difference of
# equal means is exactly 0 here and a rounding residue such as 1e-14 in R).
same <- function(folder, what, ours, theirs, floor = 0) {
  checked <<- checked + 1L
  if (is.na(ours) != is.na(theirs)) {
    fail(folder, sprintf("%s: %.17g, emmeans %.17g", what, ours, theirs))
  } else if (!is.na(ours) &&
             abs(ours - theirs) > 1e-9 * max(abs(theirs), floor, 1e-300) + 1e-300) {
    fail(folder, sprintf("%s: %.17g, emmeans %.17g", what, ours, theirs))
  }
}

# The rows of followup.csv of one family, term and by level, in file order.
rows_of <- function(ours, family, term, by = "") {
  ours[ours$family == family & ours$term == term & ours$by == by, , drop = FALSE]
}

# The pairs of emmeans (one family) against our rows of that family.
check_pairs <- function(folder, what, rows, emm, by_value = NULL) {
  con <- pairs(emm)
  tables <- lapply(c("none", "tukey", "holm", "bonferroni"),
                   function(a) as.data.frame(summary(con, adjust = a, infer = c(FALSE, TRUE))))
  if (!is.null(by_value)) {
    by <- names(by_value)
    tables <- lapply(tables, function(t) t[as.character(t[[by]]) == by_value, , drop = FALSE])
  }
  r <- tables[[1]]
  checked <<- checked + 1L
  if (nrow(r) != nrow(rows) || any(as.character(r$contrast) != rows$contrast)) {
    fail(folder, sprintf("%s: contrasts %s, emmeans %s", what,
                         paste(rows$contrast, collapse = "; "),
                         paste(as.character(r$contrast), collapse = "; ")))
    return(invisible())
  }
  for (i in seq_len(nrow(r))) {
    label <- paste(what, rows$contrast[i])
    same(folder, paste(label, "estimate"), rows$estimate[i], r$estimate[i], floor = r$SE[i])
    same(folder, paste(label, "se"), rows$se[i], r$SE[i])
    same(folder, paste(label, "df"), rows$df2[i], r$df[i])
    same(folder, paste(label, "t"), rows$statistic[i], r$t.ratio[i], floor = 1)
    same(folder, paste(label, "p"), rows$p[i], r$p.value[i])
    same(folder, paste(label, "p Tukey"), rows$p_tukey[i], tables[[2]]$p.value[i])
    same(folder, paste(label, "p Holm"), rows$p_holm[i], tables[[3]]$p.value[i])
    same(folder, paste(label, "p Bonferroni"), rows$p_bonferroni[i], tables[[4]]$p.value[i])
  }
}

# The joint test of a family of contrasts as test(..., joint = TRUE) forms
# it, without its rounding: F on the rank of the contrasts and the least
# df of the orthonormal rows.
joint_test <- function(con) {
  L <- con@linfct
  qrLt <- qr(t(L))
  r <- qrLt$rank
  tQ <- t(qr.Q(qrLt))[seq_len(r), , drop = FALSE]
  z <- tQ %*% con@bhat
  zcov <- tQ %*% con@V %*% t(tQ)
  F <- sum(z * solve(zcov, z)) / r
  df2 <- min(apply(tQ, 1, function(k) con@dffun(k, con@dfargs)))
  c(df1 = r, df2 = df2, F = F, p = pf(F, r, df2, lower.tail = FALSE))
}

for (folder in folders) {
  data <- read.csv(file.path(folder, "data-long.csv"), stringsAsFactors = FALSE)
  ours <- read.csv(file.path(folder, "followup.csv"), na.strings = "",
                   stringsAsFactors = FALSE, colClasses = c(by = "character",
                   contrast = "character"))
  ours$by[is.na(ours$by)] <- ""
  factors <- setdiff(names(data), c("subject", "score"))
  # Levels in Kestra's order (A1, A2, ..., A10), not the alphabetical one.
  for (f in factors) {
    codes <- unique(data[[f]])
    data[[f]] <- factor(data[[f]], levels = codes[order(as.integer(sub("^[A-Z]", "", codes)))])
  }
  data$subject <- factor(data$subject)
  varies <- vapply(factors, function(f) {
    any(tapply(as.character(data[[f]]), data$subject, function(v) length(unique(v)) > 1))
  }, logical(1))
  within <- factors[varies]
  between <- factors[!varies]
  groups <- prod(vapply(between, function(f) nlevels(data[[f]]), 1))
  one_subject <- nlevels(data$subject) == groups
  if (one_subject) {
    checked <<- checked + 1L
    tested <- !is.na(ours$p) | !is.na(ours$se) | !is.na(ours$df2)
    if (any(tested)) fail(folder, "a row has a test though the error terms have no df")
    if (nrow(ours) == 0) fail(folder, "no rows")
    next
  }
  fit <- suppressWarnings(suppressMessages(aov_ez(
    id = "subject", dv = "score", data = data,
    within = if (length(within)) within else NULL,
    between = if (length(between)) between else NULL,
    include_aov = TRUE)))
  for (f in factors) {
    emm <- suppressMessages(emmeans(fit, as.formula(paste("~", f)), model = "univariate"))
    check_pairs(folder, f, rows_of(ours, "pairwise", f), emm)
  }
  if (length(factors) >= 2) {
    for (pair in combn(factors, 2, simplify = FALSE)) {
      for (o in list(pair, rev(pair))) {
        f <- o[1]
        g <- o[2]
        emm <- suppressMessages(emmeans(fit, as.formula(paste("~", f, "|", g)),
                                        model = "univariate"))
        con <- pairs(emm)
        rounded <- as.data.frame(suppressMessages(joint_tests(fit, by = g, model = "univariate")))
        for (b in levels(data[[g]])) {
          what <- sprintf("%s at %s", f, b)
          simple <- rows_of(ours, "simple", f, b)
          checked <<- checked + 1L
          if (nrow(simple) != 1) {
            fail(folder, paste(what, ": no simple row"))
            next
          }
          j <- joint_test(con[as.character(con@grid[[g]]) == b])
          same(folder, paste(what, "df1"), simple$df1, j[["df1"]])
          same(folder, paste(what, "df2"), simple$df2, j[["df2"]])
          same(folder, paste(what, "F"), simple$statistic, j[["F"]], floor = 1)
          same(folder, paste(what, "p"), simple$p, j[["p"]])
          jt <- rounded[rounded[["model term"]] == f & as.character(rounded[[g]]) == b, ]
          checked <<- checked + 1L
          if (nrow(jt) != 1 || abs(jt$F.ratio - j[["F"]]) > 0.0006 * max(1, abs(j[["F"]])) ||
              abs(jt$df2 - j[["df2"]]) > 0.006) {
            fail(folder, paste(what, ": joint_tests' row differs from the joint test formed here"))
          }
          check_pairs(folder, what, rows_of(ours, "simple-pairwise", f, b), emm,
                      by_value = setNames(b, g))
        }
      }
    }
  }
}

if (failures > 0L) {
  cat(failures, "failure(s) in", checked, "comparisons\n")
  quit(status = 1)
}
cat("emmeans agrees with followup.csv:", checked, "comparisons in", length(folders), "designs\n")
