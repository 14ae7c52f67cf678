/*
 * Builds the list of questions for a problem sheet from the exercise's option words. The factor,
 * means and ANOVA table questions are always present; the optional ones go between the means and
 * the table, so the table comes last. The form changes only how the two p limits are written.
 */
#include "documents/exercise_questions.h"

#include "settings/run_settings.h"

std::vector<std::string> ExerciseQuestions(const Exercise& ex, QuestionForm form) {
  std::vector<std::string> questions = {
      "List the factors of the design with their numbers of levels and kinds, and the number of "
      "subjects per group.",
      "Compute the grand mean and the mean of every cell of every main effect and interaction.",
  };
  if (ex.run.ShowModel) questions.emplace_back("Write down the linear model of the design.");
  if (ex.run.ShowEstEq)
    questions.emplace_back("Give the estimation equation of every term of the model.");
  if (ex.run.ShowDecomp)
    questions.emplace_back(
        "Decompose every score into its components, one for every term of the model.");
  const bool latex = form == QuestionForm::kLatex;
  // With Corrected set and the text form, this begins "Complete the ANOVA table (corrected for the
  // mean): the degrees of freedom" and ends "with ** when p <= 0.01."
  questions.push_back(std::string("Complete the ANOVA table") +
                      (ex.run.Corrected ? " (corrected for the mean)" : "") +
                      ": the degrees of freedom, sum of squares and mean square of every term, "
                      "and for every fixed effect its F ratio and error term; mark an F with * "
                      "when " +
                      (latex ? "$p \\le 0.05$" : "p <= 0.05") + " and with ** when " +
                      (latex ? "$p \\le 0.01$" : "p <= 0.01") + ".");
  return questions;
}
