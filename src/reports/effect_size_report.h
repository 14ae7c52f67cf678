// The report "EFFECT SIZES:": for every fixed term of the ANOVA table its
// exact p, eta squared, partial and generalized eta squared and Cohen's f,
// then the sphericity of its within part (Mauchly's W and p, the
// Greenhouse-Geisser and Huynh-Feldt epsilons and corrected p); each formula
// named once at the head. Plain text or LaTeX.
#pragma once

#include <string>

#include "platform/text_dest.h"
#include "reports/exercise.h"

/// "p = 0.0123" with four decimals, or "p < 0.0001" below that.
std::string PValueText(double p);

/// The plain report.
void WriteEffectSizesPlain(const Exercise& ex, TextDest& dest, bool paged);
/// The LaTeX report: the formulas, then two tabular environments.
void WriteEffectSizesLatex(const Exercise& ex, TextDest& dest, bool paged);
