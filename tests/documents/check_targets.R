# The exercises of a class set against their targets, computed by afex from
# each exercise's data-long.csv alone: every target met, every score in the
# range, the grand mean in its interval, and index.csv's column significant
# the effects with p <= alpha. One R process for every class set, since
# afex is slow to load.
#   Rscript check_targets.R FOLDER|TARGETS|ALPHA|RANGE|MEAN ...
# TARGETS: "random" (each effect p <= alpha or p >= 0.20), "none", or
# TERM=KIND pairs separated by ";" with KIND sig, ns, p:LO:HI or eta:LO:HI;
# RANGE and MEAN: "LO:HI" or "none". Prints one line per failure and exits
# with status 1 if there was any.
suppressPackageStartupMessages(library(afex))

failures <- 0L
checked <- 0L
fail <- function(where, what) {
  cat("FAIL", where, ":", what, "\n")
  failures <<- failures + 1L
}
kestra_name <- function(r) paste(sort(strsplit(r, ":", fixed = TRUE)[[1]]), collapse = "")
interval <- function(text) if (text == "none") NULL else as.numeric(strsplit(text, ":")[[1]])

for (arg in commandArgs(trailingOnly = TRUE)) {
  parts <- strsplit(arg, "|", fixed = TRUE)[[1]]
  folder <- parts[1]
  targets <- parts[2]
  alpha <- as.numeric(parts[3])
  range <- interval(parts[4])
  mean_range <- interval(parts[5])
  index <- read.csv(file.path(folder, "index.csv"), colClasses = "character")
  if (!identical(names(index), c("id", "seed1", "seed2", "seed3", "files", "significant"))) {
    fail(folder, paste("index.csv's columns:", paste(names(index), collapse = ",")))
  }
  for (i in seq_len(nrow(index))) {
    id <- index$id[i]
    where <- paste(basename(folder), id)
    data <- read.csv(file.path(folder, id, "data-long.csv"))
    factors <- setdiff(names(data), c("subject", "score"))
    for (f in factors) data[[f]] <- factor(data[[f]])
    varies <- vapply(factors, function(f) {
      any(tapply(as.character(data[[f]]), data$subject, function(v) length(unique(v)) > 1))
    }, logical(1))
    fit <- suppressMessages(aov_ez(
      id = "subject", dv = "score", data = data,
      within = if (any(varies)) factors[varies] else NULL,
      between = if (any(!varies)) factors[!varies] else NULL,
      anova_table = list(es = "pes", correction = "none")))
    table <- suppressWarnings(anova(fit, es = "pes", correction = "none"))
    rownames(table) <- vapply(rownames(table), kestra_name, "")
    p <- setNames(table[["Pr(>F)"]], rownames(table))
    pes <- setNames(table$pes, rownames(table))
    # Kestra's term order: the effects by the bits of their factors.
    letters <- sort(factors)
    order <- vapply(seq_len(2^length(letters) - 1), function(bits) {
      paste(letters[bitwAnd(bits, 2^(seq_along(letters) - 1)) > 0], collapse = "")
    }, "")
    listed <- order[order %in% names(p) & p[order] <= alpha]
    checked <<- checked + 1L
    if (!identical(paste(listed, collapse = " "), index$significant[i])) {
      fail(where, sprintf("significant is \"%s\", afex has \"%s\"", index$significant[i],
                          paste(listed, collapse = " ")))
    }
    if (targets == "random") {
      for (term in order) {
        checked <<- checked + 1L
        if (p[term] > alpha && p[term] < 0.20) {
          fail(where, sprintf("%s p = %g lies between alpha and 0.20", term, p[term]))
        }
      }
    } else if (targets != "none") {
      for (pair in strsplit(targets, ";", fixed = TRUE)[[1]]) {
        term <- sub("=.*", "", pair)
        kind <- strsplit(sub(".*=", "", pair), ":", fixed = TRUE)[[1]]
        checked <<- checked + 1L
        ok <- switch(kind[1],
          sig = p[term] <= alpha,
          ns = p[term] >= 0.20,
          p = p[term] >= as.numeric(kind[2]) && p[term] <= as.numeric(kind[3]),
          eta = pes[term] >= as.numeric(kind[2]) && pes[term] <= as.numeric(kind[3]))
        if (!isTRUE(ok)) {
          fail(where, sprintf("%s: p = %g, partial eta2 = %g, target %s", term, p[term],
                              pes[term], sub(".*=", "", pair)))
        }
      }
    }
    if (!is.null(range)) {
      checked <<- checked + 1L
      if (min(data$score) < range[1] || max(data$score) > range[2]) {
        fail(where, sprintf("scores %g to %g, range %g to %g", min(data$score),
                            max(data$score), range[1], range[2]))
      }
    }
    if (!is.null(mean_range)) {
      checked <<- checked + 1L
      m <- mean(data$score)
      if (m < mean_range[1] - 1e-9 || m > mean_range[2] + 1e-9) {
        fail(where, sprintf("mean %g, interval %g to %g", m, mean_range[1], mean_range[2]))
      }
    }
  }
}
cat(sprintf("%d checks, %d failures\n", checked, failures))
quit(status = if (failures > 0L) 1L else 0L)
