// The two sections of a Student exercise file: the problem (the raw data)
// and the solution (every report that solves it). Student mode saves both to
// one file; the command line writes the solution as the key and the problem
// inside a problem sheet that says whose exercise it is, what the design is
// and what to work out.
#pragma once

#include <string>

#include "platform/text_dest.h"
#include "reports/exercise.h"

/// The line "**************** PROBLEM: ****************", the raw data listing
/// with its leading empty line, and the empty line that ends the section.
void WriteProblemSection(const Exercise& ex, TextDest& dest);

/// The line "**************** SOLUTION: ****************" and the solution
/// reports as the current option words choose them.
void WriteSolutionSection(const Exercise& ex, TextDest& dest);

/// The text problem sheet (problem.txt), as the problem PDF has it: the title
/// with the student's name (when given), id (none when id is empty) and the
/// exercise code, the
/// design in words, the problem section, and the numbered questions; lines of
/// at most 78 columns. With the exercise's names the scenario follows the
/// title, the design is said in the names and the legend of the letters
/// (WriteNamesLegend) follows it.
void WriteProblemSheet(const Exercise& ex, TextDest& dest, const std::string& id,
                       const std::string& name = "");

/// The legend of the letters the plain reports keep (NamesLegend of the
/// exercise's names), a line each and an empty line after them; nothing
/// without names.
void WriteNamesLegend(const Exercise& ex, TextDest& dest);
