// The two sections of a Student exercise file: the problem (the raw data)
// and the solution (every report that solves it). Student mode saves both to
// one file; the command line writes them as a problem sheet and a key.
#pragma once

#include "platform/text_dest.h"

/// The line "**************** PROBLEM: ****************", the raw data listing
/// with its leading empty line, and the empty line that ends the section.
void WriteProblemSection(TextDest& dest);

/// The line "**************** SOLUTION: ****************" and the solution
/// reports as the current option words choose them.
void WriteSolutionSection(TextDest& dest);
