#include "documents/student_sections.h"

#include "reports/report_switches.h"

void WriteProblemSection(TextDest& dest) {
  dest.WriteLn("**************** PROBLEM: ****************");
  WriteProblem(dest, false);
  dest.LineEnd();
}

void WriteSolutionSection(TextDest& dest) {
  dest.WriteLn("**************** SOLUTION: ****************");
  WriteSolution(dest, false);
}
