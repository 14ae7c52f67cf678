# The files of names/hard.toml read back by R (see names_checks.sh): every
# name exactly as the design file gives it. Usage: Rscript check_names.R DIR
suppressPackageStartupMessages({library(haven); library(foreign)})
dir <- commandArgs(TRUE)[1]
failures <- 0
check <- function(ok, what) {
  if (!isTRUE(ok)) {
    cat("FAIL:", what, "\n")
    failures <<- failures + 1
  }
}
csv <- function(name) read.csv(file.path(dir, name), check.names = FALSE,
                               stringsAsFactors = FALSE, encoding = "UTF-8",
                               colClasses = "character", na.strings = character(0))
A <- "Gr\u00f6\u00dfe, \"x\""
A_levels <- c("a,b $100 & 50%", "c\"d #1_{x}^~\\")
B_levels <- c("007", "NA")
C_levels <- c("*<i>\u00e9</i>", "]]> {1:NUMERICAL:=3}")
score <- "Score, \"final\" <b>&</b>"

long <- csv("data-long.csv")
check(identical(names(long), c("subject", "TO", A, "if", score)),
      paste("data-long.csv's columns:", paste(names(long), collapse = " | ")))
check(setequal(long[[A]], A_levels) && setequal(long[["if"]], B_levels) &&
        setequal(long[["TO"]], C_levels), "data-long.csv's level labels")
check(nrow(long) == 16, "data-long.csv has 16 scores")

wide <- csv("data-wide.csv")
cells <- c(outer(B_levels, A_levels, function(b, a) paste(a, b, sep = "_")))
check(identical(names(wide), c("subject", "TO", cells)),
      paste("data-wide.csv's columns:", paste(names(wide), collapse = " | ")))
# Every score of the long file stands in its subject's row and cell.
for (i in seq_len(nrow(long))) {
  row <- wide[wide$subject == long$subject[i], ]
  cell <- paste(long[[A]][i], long[["if"]][i], sep = "_")
  check(nrow(row) == 1 && identical(row[[cell]], long[[score]][i]) && row$TO == long$TO[i],
        paste("score", i, "of data-long.csv in data-wide.csv"))
}

anova <- csv("anova.csv")
check(identical(names(anova)[1:3], c("term", "name", "df")), "anova.csv's columns")
names_of <- setNames(anova$name, anova$term)
check(identical(unname(names_of[c("A", "B", "AB", "ABC", "S(C)", "TOTAL")]),
                c(A, "if", paste(A, "x if"), paste(A, "x if x TO"), "S(C)", "TOTAL")),
      paste("anova.csv's names:", paste(anova$name, collapse = " | ")))

sav <- read_sav(file.path(dir, "data.sav"))
valid <- grepl("^[A-Za-z][A-Za-z0-9_.]*$", names(sav)) & nchar(names(sav), "bytes") <= 64
check(all(valid) && !anyDuplicated(toupper(names(sav))),
      paste("data.sav's variable names:", paste(names(sav), collapse = " ")))
check(ncol(sav) == 6, "data.sav has subject, the between factor and 4 cells")
between <- sav[[2]]
check(identical(attr(between, "label"), "TO"), "data.sav labels the between factor TO")
check(identical(unname(attr(between, "labels")), c(1, 2)) &&
        identical(names(attr(between, "labels")), C_levels),
      "data.sav's value labels are the level labels")
labels <- vapply(sav[3:6], function(v) attr(v, "label"), "")
check(identical(unname(labels),
                c(outer(B_levels, A_levels, function(b, a) paste0(A, ": ", a, ", if: ", b)))),
      paste("data.sav's cell labels:", paste(labels, collapse = " | ")))
check(all(as.matrix(sav[3:6]) == as.numeric(as.matrix(wide[cells]))),
      "data.sav's scores are data-wide.csv's")
spss <- read.spss(file.path(dir, "data.sav"), to.data.frame = TRUE, reencode = "UTF-8")
check(identical(names(spss), names(sav)), "foreign reads the same variables")
check(identical(levels(spss[[2]]), C_levels), "foreign reads the level labels")
check(identical(unname(attr(spss, "variable.labels")[3]), unname(labels[1])),
      "foreign reads the cell labels")
if (failures > 0) quit(save = "no", status = 1)
