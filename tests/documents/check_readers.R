# The data files in the readers that the students use besides base R: haven
# reads data.sav with the values, value labels, variable labels and file label
# of the design, and afex's ANOVA of data-long.csv gives the F ratios and df of
# the key in anova.R. A reader that is not installed is skipped with a
# message. Usage: Rscript check_readers.R FOLDER...
has <- function(pkg) suppressWarnings(suppressPackageStartupMessages(
  requireNamespace(pkg, quietly = TRUE)))
if (!has("haven")) cat("haven is not installed: data.sav not read with haven\n")
if (!has("afex")) cat("afex is not installed: data-long.csv not analysed with afex\n")
failed <- 0
for (folder in commandArgs(trailingOnly = TRUE)) {
  problems <- character(0)
  check <- function(ok, what) if (!isTRUE(ok)) problems <<- c(problems, what)

  # The key and the data as anova.R has them (its own output is not needed).
  script <- new.env()
  invisible(capture.output(source(file.path(folder, "anova.R"), local = script)))
  key <- script$key
  w <- read.csv(file.path(folder, "data-wide.csv"), stringsAsFactors = FALSE)
  design <- sub("^# Design: (.*)\\.$", "\\1", readLines(file.path(folder, "anova.R"), n = 2)[2])

  if (has("haven")) {
    s <- haven::read_sav(file.path(folder, "data.sav"))
    check(identical(names(s), names(w)), "haven: column names")
    check(identical(attr(s, "label"), substr(design, 1, 64)), paste("haven: file label", attr(s, "label")))
    for (name in names(w)) {
      x <- s[[name]]
      if (grepl("^[A-Z]$", name)) {
        labels <- attr(x, "labels")
        check(identical(names(labels)[match(as.numeric(x), labels)], w[[name]]),
              paste("haven: levels of", name))
      } else {
        check(identical(as.numeric(x), as.numeric(w[[name]])), paste("haven: values of", name))
      }
      check(!is.null(attr(x, "label")), paste("haven: no label on", name))
    }
  }

  # afex tests the fixed terms against the same error terms; it needs a
  # residual in every stratum and at least one factor.
  letters_of <- function(name) paste(sort(strsplit(gsub(":", "", name), "")[[1]]), collapse = "")
  residual_df <- key$df[key$row == "Residuals"]
  if (has("afex") && length(residual_df) > 0 && all(residual_df > 0) && ncol(w) > 2) {
    d <- script$d
    factors <- setdiff(names(d), c("subject", "score"))
    within <- factors[factors %in% unlist(strsplit(setdiff(unique(key$stratum), c("", "subject")), ":"))]
    between <- setdiff(factors, within)
    fit <- suppressMessages(afex::aov_ez("subject", "score", d,
      within = if (length(within) > 0) within else NULL,
      between = if (length(between) > 0) between else NULL,
      anova_table = list(correction = "none", es = "none")))
    tab <- fit$anova_table
    for (i in seq_len(nrow(tab))) {
      source <- letters_of(rownames(tab)[i])
      k <- key[key$source == source, ]
      check(nrow(k) == 1, paste("afex: no key row for", rownames(tab)[i]))
      if (nrow(k) == 1) {
        check(isTRUE(all.equal(k$df, tab[i, "num Df"])), paste("afex: df of", source))
        if (!is.na(k$F))
          check(isTRUE(all.equal(k$F, tab[i, "F"], tolerance = 1e-9)), paste("afex: F of", source))
      }
    }
    check(nrow(tab) == sum(key$row != "Residuals" & key$row != "(Intercept)" & key$source != "TOTAL"),
          "afex: number of effects")
  }

  if (length(problems) > 0) {
    cat(folder, ": other readers differ:\n", paste(" ", problems, collapse = "\n"), "\n")
    failed <- failed + 1
  }
}
if (failed > 0) quit(status = 1)
cat("haven and afex agree with the files and the key\n")
