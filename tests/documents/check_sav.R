# Reads data.sav with R's foreign package and checks it against data-wide.csv
# of the same folder: the same columns in the same order, every value, the
# between factors as factors labelled B1, B2, ... and the variable labels.
# Usage: Rscript check_sav.R FOLDER...
suppressPackageStartupMessages(library(foreign))
failed <- 0
for (folder in commandArgs(trailingOnly = TRUE)) {
  s <- read.spss(file.path(folder, "data.sav"), to.data.frame = TRUE)
  w <- read.csv(file.path(folder, "data-wide.csv"), stringsAsFactors = FALSE)
  problems <- character(0)
  check <- function(ok, what) if (!isTRUE(ok)) problems <<- c(problems, what)
  check(identical(names(s), names(w)), paste("columns:", paste(names(s), collapse = ",")))
  check(nrow(s) == nrow(w), "number of rows")
  labels <- attr(s, "variable.labels")
  check(labels[["subject"]] == "Subject", "label of subject")
  check(identical(as.numeric(s$subject), as.numeric(w$subject)), "subject values")
  cells <- setdiff(names(w), "subject")
  for (name in cells) {
    if (grepl("^[A-Z]$", name)) {  # a between factor: value labels B1, B2, ...
      check(is.factor(s[[name]]), paste(name, "is not a factor"))
      check(identical(as.character(s[[name]]), w[[name]]), paste("values of", name))
      check(labels[[name]] == paste0("Factor ", name, " (between subjects)"), paste("label of", name))
    } else {
      check(identical(as.numeric(s[[name]]), as.numeric(w[[name]])), paste("values of", name))
      expected <- if (name == "score") "Score" else
        paste(vapply(strsplit(name, "_")[[1]], function(level)
          paste(substr(level, 1, 1), "at level", substring(level, 2)), ""), collapse = ", ")
      check(labels[[name]] == expected, paste("label of", name, ":", labels[[name]]))
    }
  }
  if (length(problems) > 0) {
    cat(folder, ": data.sav differs from data-wide.csv:\n", paste(" ", problems, collapse = "\n"),
        "\n")
    failed <- failed + 1
  }
}
if (failed > 0) quit(status = 1)
cat("data.sav read with foreign: every column, label and value agrees\n")
