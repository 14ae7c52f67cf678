// Design files: what Teacher mode writes is read back the same, every error
// names the file, the line and what is wrong, and `kestra make --design`
// makes the data set of the given estimates.
#include "documents/design_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "command/design_file_reader.h"
#include "command/make_run.h"
#include "command/student_exercise.h"
#include "command/toml_nesting.h"
#include "data/compute_data.h"
#include "data/student_params.h"
#include "data/usage_record.h"
#include "driver/option_words.h"
#include "model/model_state.h"
#include "output/temp_files.h"
#include "reports/exercise.h"
#include "reports/report_fixture.h"
#include "test_support.h"
#include "units/random.h"

namespace {

// Drives design files through the reader, the writer and kestra make, and compares the settings,
// error strings and output files with exact expectations. A text is first parsed into
// DesignSettings, the model is then built from those settings, and the estimates are matched
// against that model, since a term's name and count mean something only once the design exists.
// The model, the seeds and the run options are global, so ResetProgramState stands between one run
// of make and the next.
class DesignFileTest : public ConsoleTest {
 protected:
  TempDir dir_;
};

// The counts follow from the levels: A has 3 - 1 = 2 values, B has 1, AB has 2 x 1 = 2, and S(B)
// has 2 groups x (3 - 1) subjects = 4. Names with parentheses are quoted because a bare TOML key
// cannot hold them.
const char kExample[] =
    "# A within, B between\n"
    "within = 1\n"
    "between = 1\n"
    "subjects = 3\n"
    "levels = [3, 2]\n"
    "options = \"decomp- CORRECTED+\"\n"
    "decimals = 1\n"
    "\n"
    "[estimates]\n"
    "u = [60]\n"
    "A = [4, -1]\n"
    "B = [2]\n"
    "AB = [1, 0]\n"
    "\"S(B)\" = [3, -1, 0, 2]\n"
    "\"AS(B)\" = { random = 3 }\n";

TEST_F(DesignFileTest, ReadsEveryKeyAndMatchesTheTermsToTheModel) {
  DesignSettings settings;
  std::string error;
  ASSERT_TRUE(ParseDesignText(kExample, "d.toml", settings, error)) << error;
  EXPECT_EQ(settings.within, 1);
  EXPECT_EQ(settings.between, 1);
  EXPECT_EQ(settings.subjects, 3);
  EXPECT_EQ(settings.levels, (std::vector<int16_t>{3, 2}));
  // The option words come back exactly as written, mixed case included; parsing checks them but
  // does not normalise the text.
  EXPECT_EQ(settings.options, "decomp- CORRECTED+");
  EXPECT_EQ(settings.decimals, 1);
  BuildDesignModel(TheExercise(), settings);
  // An empty string means that the estimates fit the model. The model must be built from the same
  // settings first, because the terms and their counts are taken from it.
  EXPECT_EQ(MatchEstimates(Model, settings, "d.toml"), "");
  ASSERT_EQ(settings.estimates->size(), 6u);
  EXPECT_EQ((*settings.estimates)[3].term, "AB");
  EXPECT_EQ((*settings.estimates)[4].values, (std::vector<int16_t>{3, -1, 0, 2}));
  // A term given as { random = 3 } keeps its Maximum here; its values are drawn later, when the
  // estimates are loaded.
  EXPECT_EQ((*settings.estimates)[5].random, 3);
}

TEST_F(DesignFileTest, WhatIsWrittenIsReadBack) {
  DesignSettings settings;
  std::string error;
  ASSERT_TRUE(ParseDesignText(kExample, "d.toml", settings, error)) << error;
  BuildDesignModel(TheExercise(), settings);
  ASSERT_EQ(MatchEstimates(Model, settings, "d.toml"), "");
  (*settings.estimates)[5].random.reset();
  (*settings.estimates)[5].values = {1, 0, 0, -1, 0, 2, 0, 0};
  // The random term has just been replaced by eight fixed values, 2 for A times 4 for S(B). With
  // no Maximum left, loading draws nothing, and the values read back can be compared exactly.
  LoadDesignEstimates(TheExercise(), settings);
  // The settings to write are taken from the loaded exercise, not from the parsed text, so the
  // round trip also covers the way into the model and out of it.
  const DesignSettings current = CurrentDesignSpec(TheExercise());
  StringDest text;
  WriteDesignFile(text, current);
  DesignSettings back;
  ASSERT_TRUE(ParseDesignText(text.Text(), "w.toml", back, error)) << error << text.Text();
  ASSERT_EQ(MatchEstimates(Model, back, "w.toml"), "");
  EXPECT_EQ(back.levels, settings.levels);
  // The example's "decomp- CORRECTED+" does not come back, because nothing in this test applies
  // those words to the run. The writer spells out all four switches as the run has them.
  EXPECT_EQ(back.options, "MODEL+ ESTEQ+ DECOMP+ CORRECTED-");  // the settings of the run
  // The sizes must agree before the loop, which indexes both lists by the same t.
  ASSERT_EQ(back.estimates->size(), settings.estimates->size());
  for (size_t t = 0; t < back.estimates->size(); ++t) {
    EXPECT_EQ((*back.estimates)[t].term, (*settings.estimates)[t].term);
    EXPECT_EQ((*back.estimates)[t].values, (*settings.estimates)[t].values) << t;
  }
  // The name with parentheses has to be quoted again on writing, or the file would not parse.
  EXPECT_NE(text.Text().find("\"AS(B)\" = [1, 0, 0, -1, 0, 2, 0, 0]\n"), std::string::npos);
}

TEST_F(DesignFileTest, ErrorsNameTheFileTheLineAndWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"within = 1\nlevel = [3]\n",
       "f.toml:2: unknown key \"level\" (the keys are within, between, subjects, levels, options, "
       "decimals, [estimates], [targets], [scores] and [names])"},
      {"within = 1\nlevels = [3, 2]\n", "f.toml:2: 2 levels given for a design of 1 factor"},
      {"within = 2\nlevels = [3]\n", "f.toml:2: levels has 1 value for 2 factors"},
      {"within = 1\nlevels = [1]\n", "f.toml:2: factor A must have at least 2 levels (it has 1)"},
      {"subjects = 0\n", "f.toml:1: there must be at least 1 subject per group"},
      {"within = 1.5\n", "f.toml:1: within must be a whole number"},
      {"within = 70000\n", "f.toml:1: within must be from -32768 to 32767 (it is 70000)"},
      {"between = -1\n", "f.toml:1: the number of between-subjects factors cannot be negative"},
      {"within = 1\nsubjects = 200\nlevels = [200]\n",
       "f.toml:3: too many observations (40000); at most 32767 fit"},
      {"options = \"MODEL- FOO\"\n",
       "f.toml:1: options: \"FOO\" is not an option word (MODEL+, MODEL-, ESTEQ+, ESTEQ-, "
       "DECOMP+, DECOMP-, CORRECTED+, CORRECTED-"},
      {"decimals = 200\n", "f.toml:1: decimals must be from 0 to 154 (it is 200)"},
      {"within = 1\nwithin = 2\n", "f.toml:2: "},  // toml++'s own words follow
      {"within = \n", "f.toml:1: "},
      {"[estimates]\nu = [\"a\"]\n", "f.toml:2: each estimate of u must be a whole number"},
      {"[estimates]\nu = [40000]\n",
       "f.toml:2: each estimate of u must be from -32768 to 32767 (it is 40000)"},
      {"[estimates]\nu = { random = 40000 }\n",
       "f.toml:2: the Maximum of u must be from 0 to 32766 (it is 40000)"},
      {"[estimates]\nu = { max = 4 }\n",
       "f.toml:2: the estimates of u: unknown key \"max\" (write { random = MAX })"},
      {"[estimates]\nu = 5\n",
       "f.toml:2: the estimates of u must be an array of whole numbers or { random = MAX }"},
  };
  for (const Case& c : cases) {
    DesignSettings settings;
    std::string error;
    EXPECT_FALSE(ParseDesignText(c.text, "f.toml", settings, error)) << c.text;
    // rfind with position 0 tests for a beginning. An expected text may therefore stop early, as
    // it does where the parser's own words or the rest of the option list follow.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n  gave: " << error;
  }
}

TEST_F(DesignFileTest, EstimatesMustGiveEveryTermOfTheDesignWithItsCount) {
  struct Case {
    const char* estimates;
    const char* error;
  };
  const Case cases[] = {
      {"u = [50]\nA = [1]\nB = [2]\n\"S\" = [0]\n",
       "f.toml:6: the design has no term \"B\" (its terms: u, A, S, AS)"},
      {"u = [50]\nA = [1, 2]\nS = [0]\nAS = [0]\n", "f.toml:5: the term A takes 1 value, not 2"},
      {"u = [50]\nA = [1]\nS = [1]\n", "f.toml:3: [estimates] gives no values for the term AS"},
  };
  for (const Case& c : cases) {
    DesignSettings settings;
    std::string error;
    // Parsing has to succeed even for these estimates: it does not know the terms of the design,
    // so the mismatch shows up only in MatchEstimates.
    ASSERT_TRUE(
        ParseDesignText(std::string("within = 1\nsubjects = 2\n[estimates]\n") + c.estimates,
                        "f.toml", settings, error))
        << error;
    BuildDesignModel(TheExercise(), settings);
    EXPECT_EQ(MatchEstimates(Model, settings, "f.toml"), c.error);
  }
}

// The data set of a Student exercise, kept in a design file, is made again
// with the same key.
TEST_F(DesignFileTest, MakeWritesTheDataSetOfTheEstimates) {
  // This run draws its estimates from the seeds 11,22,33. The exercise made directly below uses
  // the same seeds, levels and ESTEQ- setting, so both must arrive at the same estimates and the
  // same key.
  MakeRun run = RunMake({"--within", "1", "--between", "1", "--levels", "3,2", "--seed", "11,22,33",
                         "--options", "ESTEQ-", "--out", "student"});
  ASSERT_EQ(run.code, 0) << run.err;
  {
    // The same exercise in the interactive exercise, kept as a design file.
    ResetProgramState();
    // The option is set before the design file is written, because the file records the settings
    // of the run. The teacher run gives no --options and has to get ESTEQ- from the file.
    ParseOptionWords(::Run, "ESTEQ-");
    ::Run.RecordOn = false;
    ASSERT_TRUE(MakeStudentExercise(1, 1, 3, {3, 2}, {11, 22, 33}));
    TextFile file;
    ASSERT_TRUE(file.Open("kept.toml", TextFile::Mode::kRewrite));
    WriteDesignFile(file, CurrentDesignSpec(TheExercise()));
    // The file must be closed before make reads it, and a failed close would leave an incomplete
    // design for the next run.
    ASSERT_TRUE(file.Close());
  }
  ResetProgramState();
  // No --seed is needed: the file holds the estimates as numbers, so nothing is drawn.
  run = RunMake({"--design", "kept.toml", "--out", "teacher"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadFile("teacher/key.txt"), ReadFile("student/key.txt"));
  // data.txt is the raw data listing of the problem sheet.
  const std::string problem = ReadFile("student/problem.txt");
  // The listing is cut out between this heading and "Questions:". Both positions are asserted
  // before substr, since npos in the arithmetic would give a meaningless range.
  const std::string header = "**************** PROBLEM: ****************\r\n\r\n";
  const size_t from = problem.find(header);
  const size_t to = problem.find("Questions:\r\n");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  // The problem sheet has one more line end between the listing and the questions than data.txt
  // has at its end, hence the added "\r\n".
  EXPECT_EQ(ReadFile("teacher/data.txt") + "\r\n",
            problem.substr(from + header.size(), to - from - header.size()));
  // The id and the three seed columns stay empty, because a data set made from written estimates
  // has no seeds to record.
  EXPECT_EQ(ReadFile("teacher/index.csv"),
            "id,seed1,seed2,seed3,files,significant\r\n,,,,data.txt key.txt,A\r\n");
}

TEST_F(DesignFileTest, TermsDrawnAtRandomNeedSeedsAndFollowThem) {
  WriteFile("r.toml",
            "within = 1\nsubjects = 4\n[estimates]\nu = [50]\nA = [3]\nS = { random = 5 }\n"
            "AS = [1, -1, 0]\n");
  MakeRun run = RunMake({"--design", "r.toml", "--out", "x"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err,
            "kestra make: r.toml: its estimates draw values at random; give --seed S1,S2,S3 so "
            "that the data set can be made again\n");
  ResetProgramState();
  run = RunMake({"--design", "r.toml", "--seed", "1,2,3", "--out", "a"});
  ASSERT_EQ(run.code, 0) << run.err;
  // The values of these seeds, drawn as make draws them.
  DesignSettings settings;
  std::string error;
  ASSERT_TRUE(LoadDesignFile("r.toml", settings, error)) << error;
  BuildDesignModel(TheExercise(), settings);
  // The seeds must be set just before the estimates are loaded, since loading is what draws the
  // values of S. Building the model afterwards or drawing anything in between could change them.
  SetRandomSeeds(Seeds, 1, 2, 3);
  LoadDesignEstimates(TheExercise(), settings);
  // The drawn values lie in -5, -3, ..., 5, as the editor draws them.
  for (int j = Model.TermStart[3]; j < Model.TermStart[3] + Model.TermDf[3]; ++j) {
    // Terms count from u as 1, so term 3 is S, the one drawn at random. AS would fail the parity
    // check below, as its written values include 0.
    EXPECT_LE(std::abs(Model.Estimates[j]), 5);
    // Adding 5 moves the values -5, -3, ..., 5 to 0, 2, ..., 10, so an even sum is the test for
    // the step of 2. It also keeps the remainder from being taken of a negative number.
    EXPECT_EQ((Model.Estimates[j] + 5) % 2, 0);
  }
  ResetProgramState();
  ASSERT_EQ(RunMake({"--design", "r.toml", "--seed", "1,2,3", "--out", "b"}).code, 0);
  EXPECT_EQ(ReadFile("a/data.txt"), ReadFile("b/data.txt"));
  EXPECT_EQ(ReadFile("a/index.csv"),
            "id,seed1,seed2,seed3,files,significant\r\n,1,2,3,data.txt key.txt,A\r\n");
  ResetProgramState();
  // Written estimates describe a single data set, so asking for a count of two is an error even
  // though the secret could supply seeds.
  run = RunMake({"--design", "r.toml", "--count", "2", "--secret", "s", "--out", "c"});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("a design file with estimates makes one data set"), std::string::npos);
}

TEST_F(DesignFileTest, ADesignFileWithoutEstimatesIsTheDesignOfAClassSet) {
  // Without [estimates] the file stands for the design options alone. The values come from --seed,
  // so the same seeds with the same options on the command line must give the same key.
  WriteFile("d.toml", "within = 1\nbetween = 1\nlevels = [3, 2]\noptions = \"MODEL-\"\n");
  MakeRun run = RunMake({"--design", "d.toml", "--seed", "5,6,7", "--out", "f"});
  ASSERT_EQ(run.code, 0) << run.err;
  ResetProgramState();
  run = RunMake({"--within", "1", "--between", "1", "--levels", "3,2", "--options", "MODEL-",
                 "--seed", "5,6,7", "--out", "g"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadFile("f/key.txt"), ReadFile("g/key.txt"));
  ResetProgramState();
  run = RunMake({"--design", "missing.toml", "--seed", "5,6,7", "--out", "h"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "kestra make: missing.toml: cannot be read\n");
}

TEST_F(DesignFileTest, DeeplyNestedFilesAreRefusedBeforeTheParser) {
  const auto repeat = [](const std::string& piece, int n) {
    std::string text;
    for (int k = 0; k < n; ++k) text += piece;
    return text;
  };
  // Each of these crashed the parser (a stack overflow) at a depth like
  // this; each is refused at the line where it goes too deep.
  const std::pair<std::string, int> deep[] = {
      {"within = 1\nx" + repeat(".a", 30000) + " = 1\n", 2},
      {"[" + repeat("a.", 30000) + "b]\n", 1},
      {"[[" + repeat("a.", 40) + "b]]\n", 1},
      {"x = " + repeat("[", 30000) + repeat("]", 30000) + "\n", 1},
      {"x = " + repeat("{a = ", 20000) + "1" + repeat("}", 20000) + "\n", 1},
      {"[estimates]\n" + repeat("a.", 15) + "b = {" + repeat("c.", 15) + "d = 1}\n", 2},
  };
  // The cases reach the limit by dotted keys, table headers, arrays and inline tables. In the last
  // one no key has more than 16 parts, so the depth must be added up across the header, the dotted
  // key and the inline table.
  for (const auto& [text, line] : deep) {
    DesignSettings settings;
    std::string error;
    EXPECT_FALSE(ParseDesignText(text, "d.toml", settings, error));
    EXPECT_EQ(error, "d.toml:" + std::to_string(line) +
                         ": keys, tables or arrays nest more than 32 levels deep (a design file "
                         "needs three)");
  }
  // Both front ends refuse such a file with one line (kestra --design
  // reads through LoadDesignFile).
  WriteFile("deep.toml", deep[0].first);
  const MakeRun run = RunMake({"--design", "deep.toml", "--seed", "1,2,3", "--out", "x"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err,
            "kestra make: deep.toml:2: keys, tables or arrays nest more than 32 levels deep (a "
            "design file needs three)\n");
  DesignSettings settings;
  std::string error;
  EXPECT_FALSE(LoadDesignFile("deep.toml", settings, error));
  EXPECT_EQ(error.rfind("deep.toml:2: keys, tables or arrays nest", 0), 0u) << error;
  // kestra --design reads no FIFO, device or folder either.
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  // Opening a FIFO without a writer would wait for one, and /dev/zero has no end, so the kind of
  // file must be checked before reading; otherwise this test would hang instead of failing.
  for (const char* path : {"fifo", "/dev/zero", "."}) {
    EXPECT_FALSE(LoadDesignFile(path, settings, error)) << path;
    EXPECT_NE(error.find("not a file"), std::string::npos) << error;
  }
  // Dots and brackets in strings and comments count for nothing, nor does
  // nesting up to the limit.
  EXPECT_EQ(TomlTooDeepLine("# " + repeat("[{a.", 100) + "\nx = \"" + repeat("[.", 100) +
                            "\"\ny = '''\n" + repeat("{", 100) + "'''\n"),
            0);
  // The result is the line that goes too deep, or 0 if none does. x and 31 further parts make 32,
  // which is just allowed; one more part on the next check makes 33.
  EXPECT_EQ(TomlTooDeepLine("x" + repeat(".a", 31) + " = 1\n"), 0);
  EXPECT_EQ(TomlTooDeepLine("x" + repeat(".a", 32) + " = 1\n"), 1);
  EXPECT_EQ(TomlTooDeepLine("[t]\nv = [1.5, 2.5]\nw = [\n  [1],\n  " + repeat("[", 40) + "\n"), 5);
}

TEST_F(DesignFileTest, ParserErrorsAreOneLineWithTheFileAndTheLine) {
  // The texts include a raw control character and a key whose escape stands for NUL. Both might be
  // echoed in the message, which must still stay a single printable line.
  for (const char* text : {"subjects = t\n", "within = 1\nlevels = [3,\n", "x = \"open\n",
                           "a = 1\na = 2\n", "within = 1\x01\n", "\"\\u0000\" = 1\n"}) {
    DesignSettings settings;
    std::string error;
    EXPECT_FALSE(ParseDesignText(text, "d.toml", settings, error)) << text;
    EXPECT_EQ(error.rfind("d.toml:", 0), 0u) << error;
    // The cast matters where char is signed: a byte of a UTF-8 letter would be negative there and
    // would wrongly count as a control character.
    for (char c : error) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << error;
  }
  DesignSettings settings;
  std::string error;
  EXPECT_FALSE(ParseDesignText("subjects = t\n", "d.toml", settings, error));
  // The line end that the parser met is shown as a backslash and an n, two printable characters,
  // so the message does not break.
  EXPECT_EQ(error, "d.toml:1: Error while parsing boolean: expected 'true', saw 't\\n'");
}

}  // namespace
