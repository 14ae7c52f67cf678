# Kestra's anova.csv against afex and car, value by value, for every folder
# named on the command line (each holding data-long.csv and anova.csv as
# write_sample_documents writes them). One R process for all folders, since
# afex is slow to load.
#   Rscript check_effects.R FOLDER...
# Relative tolerance 1e-9 for every value, absolute 1e-9 for p-values; a
# value that R does not report (a within part of 1 df, a singular error SSP
# matrix, a term without within factor) must be an empty cell. Prints one
# line per failure and exits with status 1 if there was any.
suppressPackageStartupMessages(library(afex))

folders <- commandArgs(trailingOnly = TRUE)
failures <- 0L
checked <- 0L

fail <- function(folder, what) {
  cat("FAIL", basename(folder), ":", what, "\n")
  failures <<- failures + 1L
}

# afex and car name an interaction "C:A"; Kestra names it by its letters in
# order, "AC", and the grand mean "u".
kestra_name <- function(r) {
  if (r == "(Intercept)") return("u")
  paste(sort(strsplit(r, ":", fixed = TRUE)[[1]]), collapse = "")
}

same <- function(folder, term, what, ours, theirs, p_value = FALSE) {
  checked <<- checked + 1L
  if (is.na(theirs)) {
    if (!is.na(ours)) fail(folder, sprintf("%s %s: %.17g where R has none", term, what, ours))
    return(invisible())
  }
  if (is.na(ours)) {
    fail(folder, sprintf("%s %s: empty where R has %.17g", term, what, theirs))
    return(invisible())
  }
  limit <- if (p_value) 1e-9 else 1e-9 * max(abs(theirs), .Machine$double.xmin)
  if (abs(ours - theirs) > limit) {
    fail(folder, sprintf("%s %s: %.17g, R %.17g", term, what, ours, theirs))
  }
}

for (folder in folders) {
  data <- read.csv(file.path(folder, "data-long.csv"))
  ours <- read.csv(file.path(folder, "anova.csv"), na.strings = "", stringsAsFactors = FALSE)
  rownames(ours) <- ours$term
  factors <- setdiff(names(data), c("subject", "score"))
  for (f in factors) data[[f]] <- factor(data[[f]])
  # A within factor varies inside a subject, a between factor does not.
  varies <- vapply(factors, function(f) {
    any(tapply(as.character(data[[f]]), data$subject, function(v) length(unique(v)) > 1))
  }, logical(1))
  within <- factors[varies]
  between <- factors[!varies]
  fit <- suppressMessages(aov_ez(
    id = "subject", dv = "score", data = data,
    within = if (length(within)) within else NULL,
    between = if (length(between)) between else NULL,
    anova_table = list(es = c("pes", "ges"), correction = "none")))
  table <- suppressWarnings(anova(fit, es = c("pes", "ges"), correction = "none",
                                  intercept = TRUE))
  rownames(table) <- vapply(rownames(table), kestra_name, "")
  tests <- suppressWarnings(summary(fit))
  sph <- NULL
  adj <- NULL
  uni <- NULL
  if (length(within)) {
    uni <- unclass(tests$univariate.tests)
    rownames(uni) <- vapply(rownames(uni), kestra_name, "")
    adj <- tests$pval.adjustments
    sph <- tests$sphericity.tests
    if (!is.null(adj) && nrow(adj)) rownames(adj) <- vapply(rownames(adj), kestra_name, "")
    if (!is.null(sph) && nrow(sph)) rownames(sph) <- vapply(rownames(sph), kestra_name, "")
  }
  total_corrected <- sum((data$score - mean(data$score))^2)

  # Generalized eta squared sums the SS of every subject term, checked here
  # against the sum over car's error terms, one per within part. afex sums its
  # table's error SS with unique(): two subject terms whose SS car computes
  # to the same double would count once there, so where two are equal afex's
  # value may also be that one.
  subject_rows <- ours[is.na(ours$F) & is.na(ours$error) & ours$term != "TOTAL", ]
  equal_error_ss <- anyDuplicated(subject_rows$SS[subject_rows$df > 0]) > 0
  within_part <- function(term) {
    letters <- strsplit(term, "")[[1]]
    paste(letters[letters %in% within], collapse = "")
  }
  error_ss <- if (!is.null(uni)) uni[, "Error SS"] else table$MSE * table[["den Df"]]
  names(error_ss) <- if (!is.null(uni)) rownames(uni) else rownames(table)
  parts <- vapply(names(error_ss), within_part, "")
  all_subject_ss <- sum(error_ss[!duplicated(parts)])

  fixed <- ours[!is.na(ours$error), ]
  for (term in fixed$term) {
    row <- ours[term, ]
    if (!term %in% rownames(table)) {
      fail(folder, paste("afex has no row", term))
      next
    }
    a <- table[term, ]
    checked <<- checked + 1L
    if (row$error_df != a[["den Df"]] || row$df != a[["num Df"]]) {
      fail(folder, sprintf("%s df %d/%d, afex %g/%g", term, row$df, row$error_df,
                           a[["num Df"]], a[["den Df"]]))
    }
    same(folder, term, "MS", row$MS, a$MSE * a$F)
    same(folder, term, "F", row$F, a$F)
    same(folder, term, "p", row$p, a[["Pr(>F)"]], p_value = TRUE)
    same(folder, term, "partial eta2", row$partial_eta2, a$pes)
    ss_t <- a$MSE * a$F * a[["num Df"]]
    once <- ss_t / (ss_t + sum(unique(error_ss[!duplicated(parts)])))
    if (!equal_error_ss || abs(a$ges - once) > 1e-9 * once) {
      same(folder, term, "generalized eta2", row$generalized_eta2, a$ges)
    }
    same(folder, term, "generalized eta2 (every subject term)", row$generalized_eta2,
         ss_t / (ss_t + all_subject_ss))
    same(folder, term, "Cohen's f", row$cohens_f, sqrt(a$pes / (1 - a$pes)))
    if (term != "u") {
      ss <- a$MSE * a$F * a[["num Df"]]
      same(folder, term, "SS", row$SS, ss)
      same(folder, term, "eta2", row$eta2, ss / total_corrected)
    }
    if (!is.null(uni)) same(folder, term, "SS (car)", row$SS, uni[term, "Sum Sq"])
    has <- function(tab) !is.null(tab) && term %in% rownames(tab)
    same(folder, term, "Mauchly W", row$mauchly_w,
         if (has(sph)) sph[term, "Test statistic"] else NA)
    same(folder, term, "Mauchly p", row$mauchly_p,
         if (has(sph)) sph[term, "p-value"] else NA, p_value = TRUE)
    same(folder, term, "GG epsilon", row$gg_epsilon, if (has(adj)) adj[term, "GG eps"] else NA)
    same(folder, term, "HF epsilon", row$hf_epsilon, if (has(adj)) adj[term, "HF eps"] else NA)
    # When no term has sphericity statistics, car leaves its corrected p at
    # the 0 it starts from: a corrected p stands only beside its epsilon.
    tested <- has(adj) && !is.na(adj[term, "GG eps"])
    same(folder, term, "p GG", row$p_gg, if (tested) adj[term, "Pr(>F[GG])"] else NA,
         p_value = TRUE)
    same(folder, term, "p HF", row$p_hf, if (tested) adj[term, "Pr(>F[HF])"] else NA,
         p_value = TRUE)
    # Every p against R's own upper tail of Kestra's F on Kestra's df, relative
    # 1e-9 however small it is (1 minus the lower tail would leave nothing of
    # a p below 1e-16); a subnormal p keeps fewer digits.
    exact <- function(what, ours, df1, df2) {
      checked <<- checked + 1L
      if (is.na(ours)) return(invisible())
      theirs <- pf(row$F, df1, df2, lower.tail = FALSE)
      if (abs(ours - theirs) > 1e-9 * theirs + 2 * 4.9406564584124654e-324) {
        fail(folder, sprintf("%s %s: %.17g, pf %.17g", term, what, ours, theirs))
      }
    }
    if (!is.na(row$F)) {
      exact("p (pf)", row$p, row$df, row$error_df)
      if (!is.na(row$gg_epsilon)) {
        hf <- min(1, row$hf_epsilon)
        exact("p GG (pf)", row$p_gg, row$gg_epsilon * row$df, row$gg_epsilon * row$error_df)
        exact("p HF (pf)", row$p_hf, hf * row$df, hf * row$error_df)
        # Fewer df give a larger tail beyond F = 2: p <= p HF <= p GG.
        if (row$F >= 2 && !(row$p <= row$p_hf * (1 + 1e-12) &&
                            row$p_hf <= row$p_gg * (1 + 1e-12))) {
          fail(folder, sprintf("%s p %.17g, p HF %.17g, p GG %.17g out of order", term, row$p,
                               row$p_hf, row$p_gg))
        }
      }
    }
  }
  # Every effect of afex's table has its row in anova.csv.
  for (term in rownames(table)) {
    if (!term %in% fixed$term && !(term == "u" && !"u" %in% ours$term)) {
      fail(folder, paste("anova.csv has no row", term))
    }
  }
}

if (failures > 0L) {
  cat(failures, "failure(s) in", checked, "comparisons\n")
  quit(status = 1)
}
cat("afex and car agree with anova.csv:", checked, "comparisons in", length(folders), "designs\n")
