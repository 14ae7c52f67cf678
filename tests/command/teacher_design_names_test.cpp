// A design file with names, targets and score ranges in Teacher mode: it
// opens with its design and estimates as a file without them does, and the
// action G writes the names, targets and ranges back (in the syntax of the
// design file, valid TOML for every name) so that the file reads back the
// same; after the design is changed, what no longer fits is left out and
// told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/design_file_reader.h"
#include "command/make_run.h"
#include "documents/design_file.h"
#include "driver/kestra_main.h"
#include "model/model_state.h"
#include "output/temp_files.h"
#include "reports/exercise.h"
#include "settings/environment.h"
#include "test_support.h"

using script_key::kCtrlQ;

namespace {

class TeacherDesignNamesTest : public ConsoleTest {
 protected:
  RunResult Session(const std::string& keys, const DesignSettings* design) {
    Keys(keys);
    Env = EnvironmentSettings{};
    Env.Seeds = std::array<int, 3>{1, 2, 3};
    Env.RecordDir = dir_.Path("no-such-dir");
    return RunKestra({}, nullptr, design);
  }
  TempDir dir_;
};

const char kDesign[] =
    "within = 1\n"
    "between = 1\n"
    "subjects = 4\n"
    "levels = [3, 2]\n";

const char kNames[] =
    "\n[names]\n"
    "score = \"Reaction time\"\n"
    "unit = \"ms\"\n"
    "scenario = \"\"\"Twenty-four volunteers,\n"
    "young and old, saw a cue.\"\"\"\n"
    "A = { name = \"Cue\", levels = [\"valid\", \"neutral\", \"invalid\"] }\n"
    "B = { name = \"Age\", levels = [\"young\", \"old\"] }\n";

const char kTargets[] =
    "\n[targets]\n"
    "alpha = 0.01\n"
    "A = \"significant\"\n"
    "B = \"not significant\"\n"
    "AB = { p = [0.001, 0.05] }\n"
    "\n[scores]\n"
    "range = [200, 2000]\n"
    "mean = [500.5, 700.25]\n";

DesignSettings Parsed(const std::string& text) {
  DesignSettings settings;
  std::string error;
  EXPECT_TRUE(ParseDesignText(text, "f.toml", settings, error)) << error << "\n" << text;
  return settings;
}

std::string Written(const DesignSettings& settings) {
  StringDest dest("\r\n");
  WriteDesignFile(dest, settings);
  return dest.Text();
}

// Names and targets as the reader gives them, compared part by part.
void ExpectSameNames(const DesignNames& a, const DesignNames& b) {
  EXPECT_EQ(a.score, b.score);
  EXPECT_EQ(a.ascii_score, b.ascii_score);
  EXPECT_EQ(a.unit, b.unit);
  EXPECT_EQ(a.scenario, b.scenario);
  ASSERT_EQ(a.factors.size(), b.factors.size());
  for (size_t k = 0; k < a.factors.size(); ++k) {
    EXPECT_EQ(a.factors[k].name, b.factors[k].name) << k;
    EXPECT_EQ(a.factors[k].levels, b.factors[k].levels) << k;
    EXPECT_EQ(a.factors[k].ascii_name, b.factors[k].ascii_name) << k;
    EXPECT_EQ(a.factors[k].ascii_levels, b.factors[k].ascii_levels) << k;
  }
}

void ExpectSameTargets(const ExerciseTargets& a, const ExerciseTargets& b) {
  EXPECT_EQ(a.alpha, b.alpha);
  EXPECT_EQ(a.random_pattern, b.random_pattern);
  ASSERT_EQ(a.terms.has_value(), b.terms.has_value());
  if (a.terms) {
    ASSERT_EQ(a.terms->size(), b.terms->size());
    for (size_t i = 0; i < a.terms->size(); ++i) {
      EXPECT_EQ((*a.terms)[i].term, (*b.terms)[i].term);
      EXPECT_EQ((*a.terms)[i].kind, (*b.terms)[i].kind) << (*a.terms)[i].term;
      EXPECT_EQ((*a.terms)[i].lo, (*b.terms)[i].lo) << (*a.terms)[i].term;
      EXPECT_EQ((*a.terms)[i].hi, (*b.terms)[i].hi) << (*a.terms)[i].term;
    }
  }
  ASSERT_EQ(a.range.has_value(), b.range.has_value());
  if (a.range) {
    EXPECT_EQ(a.range->lo, b.range->lo);
    EXPECT_EQ(a.range->hi, b.range->hi);
  }
  ASSERT_EQ(a.mean.has_value(), b.mean.has_value());
  if (a.mean) {
    EXPECT_EQ(a.mean->lo, b.mean->lo);
    EXPECT_EQ(a.mean->hi, b.mean->hi);
  }
}

// The file G writes for the design of `now` after opening `opened` (no
// change when now is empty), read back.
struct WrittenBack {
  DesignSettings written;
  std::vector<std::string> dropped;
  std::string text;
  DesignSettings read;
};

WrittenBack WriteBack(const DesignSettings& opened, const std::string& now = "") {
  WrittenBack back;
  BuildDesignModel(TheExercise(), now.empty() ? opened : Parsed(now));
  back.written = WrittenBackSpec(TheExercise(), opened, back.dropped);
  back.text = Written(back.written);
  back.read = Parsed(back.text);
  return back;
}

TEST_F(TeacherDesignNamesTest, WrittenBackTheNamesTargetsAndRangesReadTheSame) {
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"names, targets of every kind and decimal ranges", kDesign + std::string(kNames) + kTargets},
      // Quotes, backslashes, LaTeX, HTML, accents and letters without an
      // ASCII form, in literal strings that the writer must escape.
      {"the hard names", ReadFile(KESTRA_TESTS_DIR "/documents/names/hard.toml")},
      {"a random pattern, partial eta squared and a name without labels",
       kDesign + std::string("\n[names]\nB = { name = \"Age\" }\nunit = \"\\\"\\\\\"\n"
                             "[targets]\npattern = \"random\"\n[scores]\nrange = [1e-3, 7]\n")},
      {"partial eta squared and any",
       kDesign + std::string("[targets]\nA = { partial_eta2 = [0.06, 0.14] }\nAB = \"any\"\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DesignSettings opened = Parsed(c.text);
    const WrittenBack back = WriteBack(opened);
    EXPECT_EQ(back.dropped, std::vector<std::string>{});
    ExpectSameNames(back.read.names, opened.names);
    ExpectSameTargets(back.read.targets, opened.targets);
    // Written back again, the file is the same.
    EXPECT_EQ(WriteBack(back.read).text, back.text);
  }
  const WrittenBack hard =
      WriteBack(Parsed(ReadFile(KESTRA_TESTS_DIR "/documents/names/hard.toml")));
  EXPECT_NE(hard.text.find("A = { name = \"Gr\u00f6\u00dfe, \\\"x\\\"\", levels = [\"a,b $100 & "
                           "50%\", \"c\\\"d #1_{x}^~\\\\\"] }\r\n"),
            std::string::npos)
      << hard.text;
  const WrittenBack lines = WriteBack(Parsed(kDesign + std::string(kNames) + kTargets));
  // The scenario's line break was read as a blank: one line of TOML.
  EXPECT_NE(lines.text.find("scenario = \"Twenty-four volunteers, young and old, saw a cue.\"\r\n"),
            std::string::npos);
  EXPECT_NE(lines.text.find("[targets]\r\nalpha = 0.01\r\nA = \"significant\"\r\nAB = { p = "
                            "[0.001, 0.05] }\r\nB = \"not significant\"\r\n\r\n[scores]\r\nrange "
                            "= [200, 2000]\r\nmean = [500.5, 700.25]\r\n\r\n[estimates]\r\n"),
            std::string::npos)
      << lines.text;
}

// The teacher changes the design after opening the file: names and targets
// go with their factors' places; what has no place is left out and told.
TEST_F(TeacherDesignNamesTest, AChangedDesignKeepsWhatStillFitsAndTellsTheRest) {
  const DesignSettings opened = Parsed(kDesign + std::string(kNames) + kTargets);
  struct Case {
    const char* now;  // within, between, levels
    std::vector<std::string> factors;
    std::vector<std::string> terms;  // the targets kept, in the order read
    std::vector<std::string> dropped;
  };
  const Case cases[] = {
      {"within = 1\nbetween = 2\nlevels = [3, 2, 2]\n", {"Cue", "Age"}, {"A", "AB", "B"}, {}},
      // A within factor more: the between factor Age is C now, AB is AC.
      {"within = 2\nbetween = 1\nlevels = [3, 2, 2]\n", {"Cue", "", "Age"}, {"A", "AC", "C"}, {}},
      {"within = 0\nbetween = 1\nlevels = [2]\n",
       {"Age"},
       {"A"},
       {"Factor A's names are not kept: the design has no within factor 1 now",
        "The target of A is not kept: the design has no effect in its place now",
        "The target of AB is not kept: the design has no effect in its place now"}},
      {"within = 1\nbetween = 1\nlevels = [4, 2]\n",
       {"Cue", "Age"},
       {"A", "AB", "B"},
       {"Factor A's level labels are not kept: it has 4 levels now, not 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    const WrittenBack back = WriteBack(opened, std::string(c.now) + "subjects = 4\n");
    EXPECT_EQ(back.dropped, c.dropped);
    std::vector<std::string> factors, terms;
    for (const FactorNaming& factor : back.read.names.factors) factors.push_back(factor.name);
    for (const TermTarget& target : back.read.targets.terms.value_or(std::vector<TermTarget>{}))
      terms.push_back(target.term);
    EXPECT_EQ(factors, c.factors);
    EXPECT_EQ(terms, c.terms);
    ExpectSameNames(back.read.names, back.written.names);
    EXPECT_EQ(back.read.names.score, "Reaction time");
    EXPECT_EQ(back.read.targets.range->hi, 2000);
  }
  // Numbered labels follow a new number of levels without a word.
  const WrittenBack numbered =
      WriteBack(Parsed(kDesign + std::string("[names]\nA = { name = \"Cue\" }\n")),
                "within = 1\nbetween = 1\nlevels = [4, 2]\n");
  EXPECT_EQ(numbered.dropped, std::vector<std::string>{});
  EXPECT_EQ(numbered.read.names.factors[0].levels, (std::vector<std::string>{"1", "2", "3", "4"}));
  // A new factor's letter that a kept name holds: the file would have two
  // columns "C", so the factors' names are left out.
  const WrittenBack clash =
      WriteBack(Parsed(kDesign + std::string("[names]\nscore = \"RT\"\nA = { name = \"C\" }\n")),
                "within = 1\nbetween = 2\nlevels = [3, 2, 2]\n");
  EXPECT_EQ(clash.dropped, (std::vector<std::string>{
                               "The factors' names are not kept ([names]: factor C and factor A "
                               "would both be the column \"C\" of the data files)"}));
  EXPECT_TRUE(clash.read.names.factors.empty());
  EXPECT_EQ(clash.read.names.score, "RT");
}

// kestra --design on a file with names, targets and ranges: the same screens
// as on the file without them, and G writes them back with the estimates.
TEST_F(TeacherDesignNamesTest, OpensAsWithoutThemAndGWritesThemBack) {
  WriteFile("plain.toml", kDesign);
  WriteFile("named.toml", kDesign + std::string(kNames) + kTargets);
  DesignSettings plain, named;
  std::string error;
  ASSERT_TRUE(LoadDesignFile("plain.toml", plain, error)) << error;
  ASSERT_TRUE(LoadDesignFile("named.toml", named, error)) << error;
  // Each screen on the way, through the dialogs, u and A typed in the
  // editor, to the menu, is the same.
  const std::vector<std::string> steps = {"", kCtrlQ, kCtrlQ + kCtrlQ,
                                          kCtrlQ + kCtrlQ + "060\r14\r-1\r",
                                          kCtrlQ + kCtrlQ + "060\r14\r-1\r" + kCtrlQ};
  for (const std::string& keys : steps) {
    Session(keys, &plain);
    const std::string plain_screen = console().Text();
    Session(keys, &named);
    EXPECT_EQ(console().Text(), plain_screen) << keys.size() << " keys";
  }
  Session(steps.back() + "gnamed-out.toml\r", &named);
  EXPECT_NE(console().Text().find("Saved; for kestra make, take out [estimates] or [targets] and "
                                  "[scores]"),
            std::string::npos)
      << console().Text();
  const std::string out = ReadFile("named-out.toml");
  const DesignSettings read = Parsed(out);
  ExpectSameNames(read.names, named.names);
  ExpectSameTargets(read.targets, named.targets);
  EXPECT_NE(out.find("[estimates]\r\nu = [60]\r\nA = [4, -1]\r\nB = [0]\r\n"), std::string::npos)
      << out;
  // Without its targets and ranges the file is a data set kestra make
  // makes, with the names.
  const std::string names_only =
      out.substr(0, out.find("\r\n[targets]")) + out.substr(out.find("\r\n[estimates]"));
  WriteFile("names-only.toml", names_only);
  ResetProgramState();
  const MakeRun run =
      RunMake({"--design", "names-only.toml", "--out", "made", "--format", "csv-long"});
  ASSERT_EQ(run.code, 0) << run.err << names_only;
  EXPECT_EQ(ReadFile("made/data-long.csv").substr(0, 31), "subject,Age,Cue,Reaction time\r\n");
}

// After the design is changed, G tells on the screen what it leaves out,
// above the menu that comes back.
TEST_F(TeacherDesignNamesTest, GTellsWhatAChangedDesignLeavesOut) {
  WriteFile("named.toml", kDesign + std::string(kNames) + kTargets);
  DesignSettings named;
  std::string error;
  ASSERT_TRUE(LoadDesignFile("named.toml", named, error)) << error;
  // No within factor: Cue, and the targets of A and AB, have no place.
  Session("w0\r" + kCtrlQ + kCtrlQ + kCtrlQ + "gout.toml\r", &named);
  const std::string screen = console().Text();
  for (const char* line :
       {"Factor A's names are not kept: the design has no within factor 1 now",
        "The target of A is not kept: the design has no effect in its place now",
        "The target of AB is not kept: the design has no effect in its place now",
        "Saved; for kestra make, take out [estimates] or [targets] and [scores]",
        "to select an action, type its capitalized letter, or Ctrl-Q to proceed :"}) {
    EXPECT_NE(screen.find(line), std::string::npos) << line << "\n" << screen;
  }
  const DesignSettings read = Parsed(ReadFile("out.toml"));
  ASSERT_EQ(read.names.factors.size(), 1u);
  EXPECT_EQ(read.names.factors[0].name, "Age");
}

// A file with names only keeps the message of a data set file.
TEST_F(TeacherDesignNamesTest, AFileWithNamesOnlyIsSavedAsADataSet) {
  WriteFile("named.toml", kDesign + std::string(kNames));
  DesignSettings named;
  std::string error;
  ASSERT_TRUE(LoadDesignFile("named.toml", named, error)) << error;
  Session(kCtrlQ + kCtrlQ + kCtrlQ + "gout.toml\r", &named);
  EXPECT_NE(
      console().Text().find("Saved; make it again with: kestra make --design out.toml --out DIR"),
      std::string::npos);
  ExpectSameNames(Parsed(ReadFile("out.toml")).names, named.names);
  // A later run opened on no file writes no names.
  ResetProgramState();
  Session("tw1\rb1\rs4\r" + kCtrlQ + "a3\r" + kCtrlQ + kCtrlQ + "gbare.toml\r" + kCtrlQ + kCtrlQ,
          nullptr);
  EXPECT_EQ(ReadFile("bare.toml").find("[names]"), std::string::npos) << ReadFile("bare.toml");
}

}  // namespace
