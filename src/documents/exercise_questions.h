// The questions of an exercise's problem sheet, the same on its text and its
// LaTeX form: what the student works out, as the option words choose the
// parts of the solution (the model, the estimation equations and the
// decomposition only when the key shows them).
#pragma once

#include <string>
#include <vector>

#include "reports/exercise.h"

enum class QuestionForm {
  kText,   ///< plain text: "p <= 0.05"
  kLatex,  ///< LaTeX: "$p \le 0.05$"
};

/// The questions in order, each one sentence or two without a number.
std::vector<std::string> ExerciseQuestions(const Exercise& ex, QuestionForm form);
