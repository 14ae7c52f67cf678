// The LaTeX rows of `kestra make --format`: latex (problem.tex and key.tex of
// every exercise, with kestra.sty beside them) and pdf (the same
// documents compiled with pdflatex to problem.pdf and key.pdf).
#pragma once

#include <memory>

#include "command/make_formats.h"

std::unique_ptr<MakeFormat> CreateLatexFormat();
std::unique_ptr<MakeFormat> CreatePdfFormat();
