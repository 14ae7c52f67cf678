// The text problem sheet: the student and the exercise code, the design in
// words wrapped at 78 columns, the PROBLEM section of the Student file as it
// stands, and the questions the option words choose, numbered.
#include "documents/student_sections.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "documents/latex_documents.h"
#include "reports/exercise.h"
#include "reports/report_fixture.h"
#include "settings/run_settings.h"

namespace {

// Renders the problem sheet of a built design to a string and checks it, first against the whole
// text and then by parts while the option words in Run change. The data are not spelled out here:
// ProblemSection writes that section on its own, and the sheet must contain it unchanged. Both
// helpers read the current exercise, so the design and its parameters have to be set before they
// are called.
class StudentSectionsTest : public ConsoleTest {};

std::string Sheet(const std::string& id) {
  StringDest dest("\r\n");
  WriteProblemSheet(TheExercise(), dest, id);
  return dest.Text();
}

std::string ProblemSection() {
  StringDest dest("\r\n");
  WriteProblemSection(TheExercise(), dest);
  return dest.Text();
}

TEST_F(StudentSectionsTest, SheetHoldsTheStudentTheDesignTheDataAndTheQuestions) {
  BuildReportDesign(1, 1, 2, {3, 2});
  SetParameters({50, 4, -1, 2, 1, 0, 1, -1, 2, 0, -2, 1});
  const std::string code = ExerciseCode(TheExercise());
  // The first line of the design text is exactly 78 characters long, so it also tests the limit of
  // the wrapping. Further lines of a question are indented by 3 to stand under its text.
  EXPECT_EQ(Sheet("anna"),
            "ANOVA exercise\r\n"
            "Student: anna    Exercise: " +
                code +
                "\r\n\r\n"
                "Design: Within-subjects factor A with 3 levels; between-subjects factor B with\r\n"
                "2 levels; 2 subjects in each of 2 groups; 12 scores.\r\n\r\n" +
                ProblemSection() +
                "Questions:\r\n"
                "1. List the factors of the design with their numbers of levels and kinds, and\r\n"
                "   the number of subjects per group.\r\n"
                "2. Compute the grand mean and the mean of every cell of every main effect and\r\n"
                "   interaction.\r\n"
                "3. Write down the linear model of the design.\r\n"
                "4. Give the estimation equation of every term of the model.\r\n"
                "5. Decompose every score into its components, one for every term of the model.\r\n"
                "6. Complete the ANOVA table: the degrees of freedom, sum of squares and mean\r\n"
                "   square of every term, and for every fixed effect its F ratio and error\r\n"
                "   term; mark an F with * when p <= 0.05 and with ** when p <= 0.01.\r\n");
}

TEST_F(StudentSectionsTest, OptionWordsChooseTheQuestionsAndLinesStayNarrow) {
  struct Case {
    std::string id;
    bool model, esteq, decomp, corrected;
    std::vector<std::string> must;      // lines the sheet holds
    std::vector<std::string> must_not;  // texts it does not hold
  };
  BuildReportDesign(3, 2, 2, {2, 3, 2, 2, 3});
  SetParameters(std::vector<int>(static_cast<size_t>(Model.NumObs), 1));
  // With "Student: " (9), the id (64), four spaces and "Exercise: " (10), a shared line would take
  // 87 columns before the code even starts.
  const std::string long_id(64, 'x');
  // The exercise codes in this table are computed before the loop changes Run, so the sheet must
  // show the same code under either set of options. One chosen option adds question 3 and moves
  // the ANOVA table to 4.
  const Case cases[] = {
      {"",
       false,
       true,
       false,
       true,
       {"Exercise: " + ExerciseCode(TheExercise()),
        "3. Give the estimation equation of every term of the model.",
        "4. Complete the ANOVA table (corrected for the mean): the degrees of freedom,"},
       {"Student:", "linear model", "Decompose", "5. "}},
      // An id too long to share the line with the code gets a line of its own.
      {long_id,
       true,
       false,
       false,
       false,
       {"\r\nStudent: " + long_id + "\r\nExercise: " + ExerciseCode(TheExercise()) + "\r\n",
        "3. Write down the linear model of the design."},
       {"estimation equation", "Decompose", "corrected"}},
  };
  for (const Case& c : cases) {
    ::Run.ShowModel = c.model;
    ::Run.ShowEstEq = c.esteq;
    ::Run.ShowDecomp = c.decomp;
    ::Run.Corrected = c.corrected;
    const std::string sheet = Sheet(c.id);
    std::vector<std::string> lines;
    std::stringstream in(sheet);
    for (std::string line; std::getline(in, line);) {
      // getline removes the LF and leaves the CR, so an empty string here means a bare LF. That is
      // tested first because back() needs a character.
      ASSERT_FALSE(line.empty() || line.back() != '\r') << "a line without CR LF";
      line.pop_back();
      lines.push_back(line);
    }
    // The lines of the sheet's own text (the raw data listing keeps the
    // Student file's layout) fit 78 columns.
    bool in_data = false;
    // The width check pauses at the PROBLEM heading and resumes with the "Questions:" line itself.
    for (const std::string& line : lines) {
      if (line.rfind("**************** PROBLEM:", 0) == 0) in_data = true;
      if (line == "Questions:") in_data = false;
      if (!in_data) {
        EXPECT_LE(line.size(), 78u) << line;
      }
    }
    for (const std::string& want : c.must) EXPECT_NE(sheet.find(want), std::string::npos) << want;
    // The search covers the whole sheet, so these texts must not occur in the data section either.
    for (const std::string& not_there : c.must_not)
      EXPECT_EQ(sheet.find(not_there), std::string::npos) << not_there;
    EXPECT_NE(sheet.find(ProblemSection()), std::string::npos);
  }
}

}  // namespace
