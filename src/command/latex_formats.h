// The LaTeX rows of `kestra make --format`: latex (problem.tex and key.tex of
// every exercise, with kestra.sty beside them) and pdf (the same
// documents compiled with pdflatex to problem.pdf and key.pdf).
#pragma once

#include <memory>

#include "command/make_formats.h"
#include "documents/latex_documents.h"

/// The settings of the LaTeX documents that the command line chooses.
struct LatexChoice {
  LatexPaper paper = LatexPaper::kA4;
  bool answer_space = false;
};

/// The choice a request makes (--paper, --answer-space).
LatexChoice LatexChoiceOf(const MakeRequestView& request);

/// Who a sheet is for and how it is set: the id and the name as LaTeX text
/// (their accents as commands), the seeds, the paper and the answer space;
/// the design's names of factors and levels as LaTeX text, kept in tex
/// (which must outlive the sheet).
LatexSheet LatexSheetOf(const MakeExercise& exercise, const LatexChoice& choice,
                        const DesignNames& names, DesignNames& tex);

std::unique_ptr<MakeFormat> CreateLatexFormat();
std::unique_ptr<MakeFormat> CreatePdfFormat();
