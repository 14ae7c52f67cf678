// The booklet row of `kestra make --format`: problems.pdf and keys.pdf, every
// problem sheet and every key of the class set in one PDF each, in roster
// order, after a page that lists the class; with latex chosen too, their
// LaTeX sources problems.tex and keys.tex.
#pragma once

#include <memory>

#include "command/make_formats.h"

std::unique_ptr<MakeFormat> CreateBookletFormat();
