// Factor list, decomposition matrix (plain and LaTeX), effect codes, the
// signed value writer and the continuation rule.
#include "reports/design_reports.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "documents/latex_documents.h"
#include "reports/exercise.h"
#include "reports/report_fixture.h"
#include "reports/value_writer.h"
#include "screen/paging.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"

// Builds small designs into the global Model, runs the design reports on them and compares the
// text they write with tables set out here or with a second way of getting it. A test sets up the
// design first, then changes parameters, decimals, output format, line width or term widths where
// it needs to, because the writers read these from the globals Model, Out and Run when called. A
// StringDest collects the text, which is compared whole or split by Lines, and the paged variants
// also check the line counter and the keys used at pauses. The last tests rebuild decomposition
// rows from value writer calls and parse the LaTeX key back into numbers.
class DesignReportsTest : public ConsoleTest {
 protected:
  // Drops the line ends, so a final newline adds no empty element, while a leading newline does
  // give an empty first one. The row indexes used below rely on both.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
  }
};

// Each row reads score = grand mean + A + B + AB + S(B) + AS(B), with the level of A changing
// fastest, then the subject, then B. The first row is 60 + 4 + 2 + 1 + 3 + 1 = 71. There is no
// blank line before the title, so the file form has to add one to this text.
const char* const kDecompositionPlain =
    "Decomposition Matrix:\n"
    " 71 =  60 +  4 +  2 +    1 +      3 +     1\n"
    " 64 =  60 -  1 +  2 +    0 +      3 +     0\n"
    " 60 =  60 -  3 +  2 -    1 +      3 -     1\n"
    " 66 =  60 +  4 +  2 +    1 -      1 +     0\n"
    " 62 =  60 -  1 +  2 +    0 -      1 +     2\n"
    " 55 =  60 -  3 +  2 -    1 -      1 -     2\n"
    " 64 =  60 +  4 +  2 +    1 -      2 -     1\n"
    " 57 =  60 -  1 +  2 +    0 -      2 -     2\n"
    " 59 =  60 -  3 +  2 -    1 -      2 +     3\n"
    " 61 =  60 +  4 -  2 -    1 +      0 +     0\n"
    " 57 =  60 -  1 -  2 +    0 +      0 +     0\n"
    " 56 =  60 -  3 -  2 +    1 +      0 +     0\n"
    " 62 =  60 +  4 -  2 -    1 +      2 -     1\n"
    " 59 =  60 -  1 -  2 +    0 +      2 +     0\n"
    " 59 =  60 -  3 -  2 +    1 +      2 +     1\n"
    " 60 =  60 +  4 -  2 -    1 -      2 +     1\n"
    " 55 =  60 -  1 -  2 +    0 -      2 +     0\n"
    " 53 =  60 -  3 -  2 +    1 -      2 -     1\n";

// Covers a mixed design and one without factors, where the title is followed directly by the
// subjects line. Unlike the decomposition, the list starts with its title even when the last
// argument is false.
TEST_F(DesignReportsTest, FactorList) {
  BuildWorkedExampleOne();
  StringDest dest;
  WriteFactorList(TheExercise(), dest, true);
  EXPECT_EQ(dest.Text(),
            "Design:\n"
            "  Factor A:  3 levels, Within-Ss.\n"
            "  Factor B:  2 levels, Between-Ss.\n"
            "     3 Subjects per group.\n");
  BuildReportDesign(0, 0, 12, {});
  StringDest none;
  WriteFactorList(TheExercise(), none, false);
  EXPECT_EQ(none.Text(),
            "Design:\n"
            "    12 Subjects per group.\n");
}

TEST_F(DesignReportsTest, DecompositionPlainOnScreenAndInFile) {
  BuildWorkedExampleOne();
  PagedStringDest screen;
  // The screen form has no leading blank line, so the page counter ends at 19: the title and 18
  // rows, one for each of the 3 x 2 x 3 observations.
  WriteDecomposition(TheExercise(), screen, true);
  EXPECT_EQ(screen.Text(), kDecompositionPlain);
  EXPECT_EQ(PageLines(), 19);
  StringDest file;
  WriteDecomposition(TheExercise(), file, false);
  EXPECT_EQ(file.Text(), std::string("\n") + kDecompositionPlain);
}

// The same writer switches to LaTeX through Out.OutputFormat, so the format must be set before the
// call. A sign shares its cell with its number, which keeps one column for each term, and the
// padding of the plain rows stays inside the cells.
TEST_F(DesignReportsTest, DecompositionLatex) {
  BuildWorkedExampleOne();
  Out.OutputFormat = OutputFormats::LaTex;
  StringDest dest;
  WriteDecomposition(TheExercise(), dest, false);
  EXPECT_EQ(dest.Text(),
            "\n"
            "Decomposition Matrix:\n"
            " 71 & = &  60 & +  4 & +  2 & +    1 & +      3 & +     1 \\\\\n"
            " 64 & = &  60 & -  1 & +  2 & +    0 & +      3 & +     0 \\\\\n"
            " 60 & = &  60 & -  3 & +  2 & -    1 & +      3 & -     1 \\\\\n"
            " 66 & = &  60 & +  4 & +  2 & +    1 & -      1 & +     0 \\\\\n"
            " 62 & = &  60 & -  1 & +  2 & +    0 & -      1 & +     2 \\\\\n"
            " 55 & = &  60 & -  3 & +  2 & -    1 & -      1 & -     2 \\\\\n"
            " 64 & = &  60 & +  4 & +  2 & +    1 & -      2 & -     1 \\\\\n"
            " 57 & = &  60 & -  1 & +  2 & +    0 & -      2 & -     2 \\\\\n"
            " 59 & = &  60 & -  3 & +  2 & -    1 & -      2 & +     3 \\\\\n"
            " 61 & = &  60 & +  4 & -  2 & -    1 & +      0 & +     0 \\\\\n"
            " 57 & = &  60 & -  1 & -  2 & +    0 & +      0 & +     0 \\\\\n"
            " 56 & = &  60 & -  3 & -  2 & +    1 & +      0 & +     0 \\\\\n"
            " 62 & = &  60 & +  4 & -  2 & -    1 & +      2 & -     1 \\\\\n"
            " 59 & = &  60 & -  1 & -  2 & +    0 & +      2 & +     0 \\\\\n"
            " 59 & = &  60 & -  3 & -  2 & +    1 & +      2 & +     1 \\\\\n"
            " 60 & = &  60 & +  4 & -  2 & -    1 & -      2 & +     1 \\\\\n"
            " 55 & = &  60 & -  1 & -  2 & +    0 & -      2 & +     0 \\\\\n"
            " 53 & = &  60 & -  3 & -  2 & +    1 & -      2 & -     1 \\\\\n");
}

// A row holds 18 codes: 1 for the mean, 2 for A, 1 for B, 2 for AB, 4 for S(B) and 8 for AS(B).
// The last level of a factor is coded -1 in all its columns, so row 3, at A level 3, has -1 -1 for
// A. Codes of combined terms are products: with B at +1 the AB codes are again -1 -1, and in the
// second group they turn to +1 +1.
TEST_F(DesignReportsTest, EffectCodes) {
  BuildWorkedExampleOne();
  StringDest dest;
  WriteEffectCodes(TheExercise(), dest, false);
  EXPECT_EQ(dest.Text(),
            "71 =   1 +1 +0 +1 +1 +0 +1 +0 +0 +0 +1 +0 +0 +0 +0 +0 +0 +0\n"
            "64 =   1 +0 +1 +1 +0 +1 +1 +0 +0 +0 +0 +0 +0 +0 +1 +0 +0 +0\n"
            "60 =   1 -1 -1 +1 -1 -1 +1 +0 +0 +0 -1 +0 +0 +0 -1 +0 +0 +0\n"
            "66 =   1 +1 +0 +1 +1 +0 +0 +1 +0 +0 +0 +1 +0 +0 +0 +0 +0 +0\n"
            "62 =   1 +0 +1 +1 +0 +1 +0 +1 +0 +0 +0 +0 +0 +0 +0 +1 +0 +0\n"
            "55 =   1 -1 -1 +1 -1 -1 +0 +1 +0 +0 +0 -1 +0 +0 +0 -1 +0 +0\n"
            "64 =   1 +1 +0 +1 +1 +0 -1 -1 +0 +0 -1 -1 +0 +0 +0 +0 +0 +0\n"
            "57 =   1 +0 +1 +1 +0 +1 -1 -1 +0 +0 +0 +0 +0 +0 -1 -1 +0 +0\n"
            "59 =   1 -1 -1 +1 -1 -1 -1 -1 +0 +0 +1 +1 +0 +0 +1 +1 +0 +0\n"
            "61 =   1 +1 +0 -1 -1 +0 +0 +0 +1 +0 +0 +0 +1 +0 +0 +0 +0 +0\n"
            "57 =   1 +0 +1 -1 +0 -1 +0 +0 +1 +0 +0 +0 +0 +0 +0 +0 +1 +0\n"
            "56 =   1 -1 -1 -1 +1 +1 +0 +0 +1 +0 +0 +0 -1 +0 +0 +0 -1 +0\n"
            "62 =   1 +1 +0 -1 -1 +0 +0 +0 +0 +1 +0 +0 +0 +1 +0 +0 +0 +0\n"
            "59 =   1 +0 +1 -1 +0 -1 +0 +0 +0 +1 +0 +0 +0 +0 +0 +0 +0 +1\n"
            "59 =   1 -1 -1 -1 +1 +1 +0 +0 +0 +1 +0 +0 +0 -1 +0 +0 +0 -1\n"
            "60 =   1 +1 +0 -1 -1 +0 +0 +0 -1 -1 +0 +0 -1 -1 +0 +0 +0 +0\n"
            "55 =   1 +0 +1 -1 +0 -1 +0 +0 -1 -1 +0 +0 +0 +0 +0 +0 -1 -1\n"
            "53 =   1 -1 -1 -1 +1 +1 +0 +0 -1 -1 +0 +0 +1 +1 +0 +0 +1 +1\n");
}

TEST_F(DesignReportsTest, LongRowsContinueOnIndentedLines) {
  // A, B within (2 and 3 levels), C between (2), 2 subjects: N = 24,
  // TermWidth[0] = 8, continuation lines start with 13 blanks.
  BuildReportDesign(2, 1, 2, {2, 3, 2});
  // With only the grand mean set, every score is 60 and every other component is 0. All rows then
  // have the same layout, and only the line breaks are under test.
  std::vector<int> values(24, 0);
  values[0] = 60;
  SetParameters(values);

  // Effect codes: codes 1..23 on the first line (the counter then stands at
  // 77), the 24th on the continuation line.
  StringDest codes;
  WriteEffectCodes(TheExercise(), codes, false);
  const std::vector<std::string> code_lines = Lines(codes.Text());
  // Each of the 24 rows takes two lines. The assertion stops the test on any other count, since
  // the loop below reads the lines in pairs.
  ASSERT_EQ(code_lines.size(), 48u);
  EXPECT_EQ(code_lines[0],
            " 60 =   1 +1 +1 +0 +1 +0 +1 +1 +1 +0 +1 +0 +1 +0 +1 +0 +1 +0 +0 +0 +1 +0 +0");
  EXPECT_EQ(code_lines[1], "              +0");
  // The first line has 5 characters for the score and equals sign, 4 for the leading 1 and 22
  // codes of 3, which makes 75. The rest is the indent of 13 plus one code of 3, which makes 16.
  for (size_t i = 0; i < code_lines.size(); i += 2) {
    EXPECT_EQ(code_lines[i].size(), 75u) << i;
    EXPECT_EQ(code_lines[i + 1].substr(0, 14), std::string(13, ' ') + " ") << i;
    EXPECT_EQ(code_lines[i + 1].size(), 16u) << i;
  }

  // Plain decomposition: the counter starts at 14 and reaches exactly 79
  // after term 10, which still fits; terms 11 and 12 continue.
  StringDest decomposition;
  // Terms 2 to 10 are 5, 5, 7, 5, 7, 7, 9, 9 and 11 columns wide, so the counter goes from 14 to
  // 14 + 65 = 79. It runs 4 ahead of the text, whose first line is only 75 characters long.
  WriteDecomposition(TheExercise(), decomposition, false);
  const std::vector<std::string> lines = Lines(decomposition.Text());
  ASSERT_EQ(lines.size(), 2u + 48u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "Decomposition Matrix:");
  for (size_t i = 2; i < lines.size(); i += 2) {
    EXPECT_EQ(lines[i],
              "  60 =  60 +  0 +  0 +    0 +  0 +    0 +    0 +      0 +      0 +        0")
        << i;
    EXPECT_EQ(lines[i + 1], "              +        0 +       0") << i;
  }

  // A wider term moves the break: with A at 9 columns the first line ends
  // after term 9.
  Model.TermWidth[2] = 9;
  // Terms 2 to 9 now add 58 to the starting 14, giving 72. Term 10 needs 11 more and would reach
  // 83, past the limit of 79, so it moves down to the continuation line.
  StringDest wider;
  WriteDecomposition(TheExercise(), wider, false);
  EXPECT_EQ(Lines(wider.Text())[2],
            "  60 =  60 +      0 +  0 +    0 +  0 +    0 +    0 +      0 +      0");
  EXPECT_EQ(Lines(wider.Text())[3], "              +        0 +        0 +       0");
}

TEST_F(DesignReportsTest, DecimalPlacesScaleScoresAndComponentsButNotCodes) {
  BuildWorkedExampleOne();
  // One decimal divides the stored whole numbers by 10 when they are printed: the score 71 becomes
  // 7.1 and the A component 4 becomes 0.4. Effect codes are plain multipliers, so only the score
  // at the start of their rows is scaled.
  SetDecimalPlaces(1);
  StringDest decomposition;
  WriteDecomposition(TheExercise(), decomposition, true);
  // The paged form has no leading blank line, so index 0 is the title and index 1 the first
  // observation.
  const std::vector<std::string> lines = Lines(decomposition.Text());
  // Wider values are written whole and push the row to the right.
  EXPECT_EQ(lines[1], "7.1 = 6.0 +0.4 +0.2 +  0.1 +    0.3 +   0.1");
  EXPECT_EQ(lines[3], "6.0 = 6.0 -0.3 +0.2 -  0.1 +    0.3 -   0.1");
  StringDest codes;
  WriteEffectCodes(TheExercise(), codes, false);
  EXPECT_EQ(Lines(codes.Text())[0], "7.1 =   1 +1 +0 +1 +1 +0 +1 +0 +0 +0 +1 +0 +0 +0 +0 +0 +0 +0");
}

TEST_F(DesignReportsTest, PagedEffectCodesPauseEvery24Lines) {
  BuildReportDesign(2, 1, 2, {2, 3, 2});
  SetParameters(std::vector<int>(24, 0));
  Keys("  ");
  WriteOnPagedScreen(Bound(WriteEffectCodes));  // 48 lines: two pauses
  EXPECT_EQ(console().KeysLeft(), 0u);
  EXPECT_EQ(PageLines(), 0);
  // With a single key the second pause finds no input, and the program is expected to end with a
  // nonzero exit code instead of going on.
  Keys(" ");
  const ProgramEnd e = ExpectExit([] { WriteOnPagedScreen(Bound(WriteEffectCodes)); });
  EXPECT_NE(e.code, 0);
}

// The width counts the blank and the sign, so 4 at width 5 is padded to 3 columns after the plus.
// Zero takes a plus. A number too long for its field is written whole: 12345 at width 5 gives 7
// characters. The magnitude of -32768 does not fit in 16 bits, so the sign has to be split off in
// a wider type.
TEST_F(DesignReportsTest, SignedValues) {
  struct Case {
    int value, width, decimals;
    double divisor;
    const char* text;
  };
  const Case cases[] = {
      {4, 5, 0, 1.0, " +  4"},       {-3, 5, 0, 1.0, " -  3"},         {0, 3, 0, 1.0, " +0"},
      {-1, 3, 0, 1.0, " -1"},        {-32768, 9, 0, 1.0, " -  32768"}, {-25, 7, 1, 10.0, " -  2.5"},
      {12345, 5, 0, 1.0, " +12345"},
  };
  for (const auto& c : cases) {
    StringDest dest;
    WriteSigned(dest, static_cast<int16_t>(c.value), c.width, c.decimals, c.divisor);
    EXPECT_EQ(dest.Text(), c.text) << c.value;
  }
}

// The column is passed by reference and only changes on a break, when it is set to the indent,
// TermWidth[0] + 5. A sum of exactly 79 still fits, while 75 + 5 = 80 breaks. The width of the
// coming term is not added here; that is left to the caller.
TEST_F(DesignReportsTest, ContinueLineBreaksOnlyPastTheLineWidth) {
  BuildWorkedExampleOne();  // TermWidth[0] = 7: continuation of 12 blanks
  StringDest dest;
  int32_t column = 74;
  ContinueLine(TheExercise(), dest, column, 5);  // 74 + 5 = 79 fits
  EXPECT_EQ(column, 74);
  EXPECT_EQ(dest.Text(), "");
  column = 75;
  ContinueLine(TheExercise(), dest, column, 5);
  EXPECT_EQ(column, 12);
  EXPECT_EQ(dest.Text(), "\n" + std::string(12, ' '));
}

// The decomposition writes its rows in place; every row must be what the
// value writer's pieces give when written one by one: the score and the
// grand mean through WriteValue, each other component through WriteSigned
// after ContinueLine (LaTeX: after " &", no breaks).
std::string DecompositionByPieces(bool latex) {
  // Starts with an empty line because it is compared with the form written when the last argument
  // is false.
  StringDest dest;
  dest.LineEnd();
  dest.Write("Decomposition Matrix:");
  dest.LineEnd();
  // Decimals and divisor come from the current settings, so the caller must choose the decimals
  // before asking for the expected text.
  const int decimals = PrintDecimals(TheExercise());
  const double divisor = Out.ValueDivisor;
  for (int obs = 1; obs <= Model.NumObs; ++obs) {
    // TermWidth[0] also covers the two characters of the plain equals sign, hence the 2 taken off
    // for the score. LaTeX keeps the same number width although its separator is longer.
    WriteValue(dest, DataScore(Model, obs), Model.TermWidth[0] - 2, decimals, divisor);
    dest.Write(latex ? " & = &" : " =");
    WriteValue(dest, DataComponent(Model, 1, obs), Model.TermWidth[1], decimals, divisor);
    // Starts the counter from the nominal widths and not from the characters written. Counting
    // characters instead would put the breaks in other places than the report does.
    int32_t column = Model.TermWidth[0] + Model.TermWidth[1];
    for (int t = 2; t <= Model.NumTerms; ++t) {
      const int width = Model.TermWidth[t];
      if (latex) {
        dest.Write(" &");
      } else {
        // Has to come before the term is written, and may set the column back to the indent. The
        // width is therefore added only after the term.
        ContinueLine(TheExercise(), dest, column, width);
      }
      WriteSigned(dest, DataComponent(Model, t, obs), width, decimals, divisor);
      column += width;
    }
    if (latex) dest.Write(" \\\\");
    dest.LineEnd();
  }
  return dest.Text();
}

// The key's decomposition tables render the decomposition rows: across its
// tables every term has one column, and in every row the components add up
// to the score, on a design whose tables split (at 0 and 2 decimals).
TEST_F(DesignReportsTest, TheKeysDecompositionTablesAddUpToTheScores) {
  // Five factors of 2 levels and 2 subjects per group give 64 observations and 40 terms, too many
  // columns for one table. The 13 pattern values are repeated to fill all 64 parameters.
  BuildReportDesign(3, 2, 2, {2, 2, 2, 2, 2});
  const std::vector<int> pattern = {90, -17, 5, 12, -3, 0, 7, -9, 4, 1, 2, -1, 3};
  std::vector<int> values(static_cast<size_t>(Model.NumObs));
  for (size_t j = 0; j < values.size(); ++j) values[j] = pattern[j % pattern.size()];
  SetParameters(values);
  for (const int decimals : {0, 2}) {
    SCOPED_TRACE(decimals);
    SetDecimalPlaces(static_cast<int16_t>(decimals));
    // Undoes the printed scaling: with 2 decimals a stored 90 appears as 0.90, so a parsed score
    // must be multiplied by 100 before it is compared with the data.
    const double scale = decimals == 0 ? 1.0 : 100.0;
    const std::vector<std::string> lines = Lines(KeyTex(TheExercise(), {}));
    // Observations count from 1, so slot 0 stays unused. The sums run on across all tables, since
    // each table holds only some of the terms of a row.
    std::vector<double> sums(static_cast<size_t>(Model.NumObs) + 1, 0.0);
    std::vector<double> scores(sums.size(), 0.0);
    int tables = 0, columns = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].rfind("\\begin{kestradecomposition}{", 0) != 0) continue;
      ++tables;
      // The second argument of the table environment gives its number of component columns. Added
      // over all tables it must equal the number of terms, which shows up a term left out or
      // repeated at a split.
      columns += std::stoi(lines[i].substr(lines[i].find("}{") + 2));
      while (lines[i] != "\\endfoot") ++i;
      // Every table lists all observations again from the first, so the count restarts while the
      // sums are kept.
      int obs = 0;
      for (++i; lines[i] != "\\end{kestradecomposition}"; ++i) {
        ++obs;
        std::istringstream cells(lines[i]);
        std::string cell;
        std::getline(cells, cell, '&');
        // The score stands in every table and is simply overwritten; only the component cells are
        // added up.
        scores[static_cast<size_t>(obs)] = std::stod(cell);
        std::getline(cells, cell, '&');  // "=" or "=\cdots"
        while (std::getline(cells, cell, '&')) sums[static_cast<size_t>(obs)] += std::stod(cell);
      }
      EXPECT_EQ(obs, Model.NumObs);
    }
    EXPECT_GE(tables, 2);
    EXPECT_EQ(columns, Model.NumTerms);
    for (int obs = 1; obs <= Model.NumObs; ++obs) {
      // The small tolerance allows for the rounding of decimal fractions in binary sums.
      EXPECT_NEAR(sums[static_cast<size_t>(obs)], scores[static_cast<size_t>(obs)], 1e-9) << obs;
      EXPECT_NEAR(scores[static_cast<size_t>(obs)] * scale, DataScore(Model, obs), 1e-6) << obs;
    }
  }
}

TEST_F(DesignReportsTest, DecompositionRowsAreTheirPiecesWrittenOneByOne) {
  struct Case {
    int16_t W, B, S;
    std::vector<int16_t> levels;
    std::vector<int> values;  // the parameter values, repeated to fill N
  };
  // In the second design the A effects are -32768 and 32767, and the third level gets minus their
  // sum, which is 1. With all else 0, components and scores both touch the 16-bit limits.
  const Case cases[] = {
      {1, 1, 3, {3, 2}, {60, 4, -1, 2, 1, 0, 3, -1, 0, 2, 1, 0, 0, -1, 0, 2, 0, 0}},
      // Components and scores at the 16-bit limits.
      {1, 0, 2, {3}, {0, -32768, 32767, 0, 0, 0}},
      {3, 2, 2, {2, 2, 2, 2, 2}, {90, -17, 5, 12, -3, 0, 7, -9, 4, 1, 2, -1, 3}},
  };
  struct Options {
    int decimals, line_width;
    std::vector<std::pair<int, int>> widths;  // term, width
  };
  // A signed field gives two columns to the blank and sign, so width 2 leaves none for the number.
  // A first width of 253 makes the indent 253 + 5 = 258. Line width 1 puts each component after
  // the grand mean on a line of its own in the plain form.
  const Options options[] = {
      {0, 79, {}},
      {2, 40, {}},
      // Widths around the in-place field (up to 32 columns) and beyond it,
      // a field of zero columns, a continuation indent past 255.
      {0, 79, {{2, 33}, {3, 2}, {4, 1}, {5, 31}}},
      {0, 600, {{0, 253}, {2, 32}, {3, 253}}},
      {1, 1, {{2, 50}}},
      // Texts too long to be kept.
      {23, 79, {}},
  };
  for (const Case& c : cases) {
    BuildReportDesign(c.W, c.B, c.S, c.levels);
    std::vector<int> values(static_cast<size_t>(Model.NumObs));
    for (size_t j = 0; j < values.size(); ++j) values[j] = c.values[j % c.values.size()];
    SetParameters(values);
    for (const Options& o : options) {
      SCOPED_TRACE(::testing::Message() << "N=" << Model.NumObs << " decimals " << o.decimals
                                        << " line width " << o.line_width);
      // The line width below is written with a leading :: because the test base class has a member
      // function called Run, which would otherwise hide the global settings.
      SetDecimalPlaces(static_cast<int16_t>(o.decimals));
      ::Run.LineWidth = static_cast<int16_t>(o.line_width);
      // The design is built once for each case, so the widths changed by one set of options must
      // be put back before the next.
      std::vector<int16_t> saved;
      for (int t = 0; t <= Model.NumTerms; ++t) saved.push_back(Model.TermWidth[t]);
      // The designs differ in their number of terms; the second has only 4, so an override for
      // term 5 is skipped there.
      for (const auto& [t, w] : o.widths) {
        if (t <= Model.NumTerms) Model.TermWidth[t] = static_cast<int16_t>(w);
      }
      // Both forms run on the same widths, and the plain format is restored afterwards.
      for (const bool latex : {false, true}) {
        Out.OutputFormat = latex ? OutputFormats::LaTex : OutputFormats::OriginalAscii;
        StringDest dest;
        WriteDecomposition(TheExercise(), dest, false);
        EXPECT_EQ(dest.Text(), DecompositionByPieces(latex)) << (latex ? "LaTeX" : "plain");
      }
      Out.OutputFormat = OutputFormats::OriginalAscii;
      for (int t = 0; t <= Model.NumTerms; ++t) Model.TermWidth[t] = saved[static_cast<size_t>(t)];
    }
  }
}
