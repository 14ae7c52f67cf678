// kestra make with chosen outcomes and scores: every exercise meets its
// targets (on the p and partial eta squared of its anova.csv) and its range
// (on every score of data-long.csv), the command line wins over the design
// file, a random pattern draws each exercise's own outcomes and index.csv's
// column significant lists them, the draws are the same for every --jobs,
// and what no exercise can meet is refused with the term and why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "command/folder_snapshot.h"
#include "command/make_run.h"
#include "command/target_words.h"
#include "output/temp_files.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// The tests run the make command in-process and judge it by what it leaves: anova.csv,
// data-long.csv, index.csv and the text on standard error. Split and Lines cut the CSV text, and
// AnovaValues, ScoreSpan and SignificantColumn build on them to give values by term or by exercise
// id. Tests of whole sets take the ids from index.csv and use them to open each exercise's folder.
// The refusal tests are tables that pair arguments or design-file text with the exact message. The
// last test calls the parsers of targets and intervals directly, without a run.
class MakeTargetsTest : public ConsoleTest {
 protected:
  TempDir dir_;
};

// Cuts at every separator and knows nothing of quoting, so a quoted field that holds a comma would
// be split in two. An empty line gives no fields.
std::vector<std::string> Split(const std::string& line, char by) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, by)) fields.push_back(field);
  // getline yields no field after a final separator: "7,1,2,3,f," gives five fields, and the
  // sixth, empty one is added here. SignificantColumn depends on it, because an exercise without
  // significant effects ends its row in a comma.
  if (!line.empty() && line.back() == by) fields.emplace_back();
  return fields;
}

// Blank lines are dropped, so index 0 is the header and the data rows start at 1.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::string& line : Split(text, '\n')) {
    // A carriage return left in place would stick to the last field, and neither the last header
    // name nor the last column would then compare equal.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// p and partial eta squared of every tested term of an anova.csv, by the
// columns its header names (make's has a column name after term).
struct TermValues {
  // These defaults do not stand in for a missing term: the tests read the map with at(), which
  // throws when a term is absent.
  double p = 1.0;
  double partial_eta2 = 0.0;
};
std::map<std::string, TermValues> AnovaValues(const std::string& path) {
  std::map<std::string, TermValues> terms;
  const std::vector<std::string> lines = Lines(ReadFile(path));
  if (lines.empty()) return terms;
  const std::vector<std::string> header = Split(lines[0], ',');
  // A name that is not in the header gives header.size(), one past the last column. The length
  // check in the loop then skips every row no wider than the header, and the caller's at() fails
  // instead of reading a wrong column.
  const auto column = [&header](const std::string& name) {
    return static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  const size_t p = column("p"), eta = column("partial_eta2");
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> f = Split(lines[i], ',');
    // The length is tested first so that f[p] is never read out of bounds. Rows with an empty p
    // carry no test and stay out of the map.
    if (f.size() <= std::max(p, eta) || f[p].empty()) continue;
    terms[f[0]] = {std::strtod(f[p].c_str(), nullptr), std::strtod(f[eta].c_str(), nullptr)};
  }
  return terms;
}

// The least, the largest and the mean score of a data-long.csv (its last
// column).
struct Scores {
  // The starting extremes lie far outside the scores, so the first score read replaces both.
  double least = 1e300, most = -1e300, mean = 0;
};
// Needs a header and at least one score row, because the sum is divided by the number of rows.
Scores ScoreSpan(const std::string& path) {
  Scores scores;
  const std::vector<std::string> lines = Lines(ReadFile(path));
  for (size_t i = 1; i < lines.size(); ++i) {
    const double score = std::strtod(Split(lines[i], ',').back().c_str(), nullptr);
    scores.least = std::min(scores.least, score);
    scores.most = std::max(scores.most, score);
    scores.mean += score;
  }
  // The header line is not a score: with scores 4, 5 and 9 there are four lines, and the mean is
  // 18 / 3 = 6.
  scores.mean /= static_cast<double>(lines.size() - 1);
  return scores;
}

// The rows of index.csv by id: its column significant.
std::map<std::string, std::string> SignificantColumn(const std::string& path) {
  std::map<std::string, std::string> rows;
  const std::vector<std::string> lines = Lines(ReadFile(path));
  // The column numbers 0 and 5 used below rest on this exact header. EXPECT is used because ASSERT
  // can only stand in a function that returns void.
  EXPECT_EQ(lines.at(0), "id,seed1,seed2,seed3,files,significant");
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> f = Split(lines[i], ',');
    // at() throws on a short row. A repeated id would overwrite its earlier row, so a check of the
    // map's size also finds duplicates.
    rows[f.at(0)] = f.at(5);
  }
  return rows;
}

// The effects with p <= alpha, blank-separated in term order.
std::string SignificantOf(const std::map<std::string, TermValues>& terms,
                          const std::vector<std::string>& order, double alpha) {
  std::string list;
  // The order is passed in because the map iterates alphabetically (A, AB, ABC, AC, B), which is
  // not the term order of index.csv.
  for (const std::string& term : order) {
    // A p equal to alpha counts as significant. With p of .01, .30 and .05 for A, B and AB and
    // alpha .05, the result is "A AB".
    if (terms.at(term).p > alpha) continue;
    list += (list.empty() ? "" : " ") + term;
  }
  return list;
}

// A (3 levels) and B (4 levels) are within subjects, C (2 levels) is between, with 5 subjects in
// each group.
const std::vector<std::string> kDesign = {"--within", "2",     "--between",  "1",
                                          "--levels", "3,4,2", "--subjects", "5"};
// Term order: each factor is followed by its interactions with the factors before it. The strings
// compared with index.csv depend on this order.
const std::vector<std::string> kEffects = {"A", "B", "AB", "C", "AC", "BC", "ABC"};

// Takes the shared design first and appends the options of one run; kDesign itself is copied, not
// changed.
std::vector<std::string> With(std::vector<std::string> more) {
  std::vector<std::string> args = kDesign;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST_F(MakeTargetsTest, EveryExerciseMeetsItsTargetsAndRange) {
  // The file mixes the long words, the short forms sig and ns, and intervals, so one run covers
  // each way of writing a target.
  WriteFile("study.toml",
            "within = 2\nbetween = 1\nsubjects = 5\nlevels = [3, 4, 2]\n\n[targets]\n"
            "A = \"significant\"\nB = \"not significant\"\nAB = { p = [0.001, 0.05] }\n"
            "C = { partial_eta2 = [0.06, 0.14] }\nAC = \"any\"\nBC = \"sig\"\nABC = \"ns\"\n\n"
            "[scores]\nrange = [200, 2000]\nmean = [500, 700]\n");
  const MakeRun run = RunMake({"--design", "study.toml", "--count", "40", "--secret", "s",
                               "--format", "anova-csv,csv-long", "--out", "set"});
  ASSERT_EQ(run.code, 0) << run.err;
  const auto significant = SignificantColumn("set/index.csv");
  // Without this check an empty index would let the loop below pass without testing anything.
  ASSERT_EQ(significant.size(), 40u);
  for (const auto& [id, listed] : significant) {
    const auto terms = AnovaValues("set/" + id + "/anova.csv");
    EXPECT_LE(terms.at("A").p, 0.05) << id;
    // Not significant means p of at least .20, not merely above alpha: a p of .10 would meet
    // neither kind of target.
    EXPECT_GE(terms.at("B").p, 0.20) << id;
    EXPECT_GE(terms.at("AB").p, 0.001) << id;
    EXPECT_LE(terms.at("AB").p, 0.05) << id;
    EXPECT_GE(terms.at("C").partial_eta2, 0.06) << id;
    EXPECT_LE(terms.at("C").partial_eta2, 0.14) << id;
    EXPECT_LE(terms.at("BC").p, 0.05) << id;
    EXPECT_GE(terms.at("ABC").p, 0.20) << id;
    // AC has the target any, so it gets no bound of its own, but its outcome still has to be
    // listed correctly here.
    EXPECT_EQ(listed, SignificantOf(terms, kEffects, 0.05)) << id;
    // The names bind by position to the members of Scores: least, most, mean.
    const auto [least, most, mean] = ScoreSpan("set/" + id + "/data-long.csv");
    EXPECT_GE(least, 200) << id;
    EXPECT_LE(most, 2000) << id;
    EXPECT_GE(mean, 500) << id;
    EXPECT_LE(mean, 700) << id;
  }
}

TEST_F(MakeTargetsTest, DecimalsShowTheRangeInPrintedUnits) {
  // A rating from 1 to 7 with one decimal: scores 1.0 .. 7.0.
  const MakeRun run = RunMake({"--within",   "1",
                               "--between",  "1",
                               "--levels",   "3,2",
                               "--subjects", "4",
                               "--count",    "12",
                               "--secret",   "s",
                               "--targets",  "A=sig,B=ns,AB=ns",
                               "--range",    "1,7",
                               "--decimals", "1",
                               "--format",   "anova-csv,csv-long",
                               "--out",      "set"});
  ASSERT_EQ(run.code, 0) << run.err;
  for (const auto& [id, listed] : SignificantColumn("set/index.csv")) {
    // All three terms have a target, so the list is known in advance: A alone.
    EXPECT_EQ(listed, "A") << id;
    [[maybe_unused]] const auto [least, most, mean] = ScoreSpan("set/" + id + "/data-long.csv");
    EXPECT_GE(least, 1.0) << id;
    EXPECT_LE(most, 7.0) << id;
    const std::string data = ReadFile("set/" + id + "/data-long.csv");
    // Whole numbers would pass the two bounds as well; the decimal point shows that the decimals
    // were really printed.
    EXPECT_NE(data.find('.'), std::string::npos) << id;
  }
}

TEST_F(MakeTargetsTest, TheCommandLineWinsOverTheDesignFile) {
  WriteFile("d.toml",
            "within = 1\nsubjects = 6\nlevels = [3]\n[targets]\nA = \"ns\"\nalpha = 0.01\n"
            "[scores]\nrange = [0, 100]\n");
  // The first run uses the file alone and shows that its own target holds. Without it, the second
  // run could not show that anything was overridden.
  ASSERT_EQ(RunMake({"--design", "d.toml", "--count", "5", "--secret", "s", "--format",
                     "anova-csv,csv-long", "--out", "file"})
                .code,
            0);
  for (const auto& [id, listed] : SignificantColumn("file/index.csv")) {
    EXPECT_GE(AnovaValues("file/" + id + "/anova.csv").at("A").p, 0.20) << id;
    EXPECT_EQ(listed, "") << id;
  }
  ResetProgramState();
  // Both options contradict the file: A=sig against ns, and 50 to 60 against 0 to 100. Count and
  // secret stay the same.
  ASSERT_EQ(RunMake({"--design", "d.toml", "--count", "5", "--secret", "s", "--targets", "A=sig",
                     "--range", "50,60", "--format", "anova-csv,csv-long", "--out", "line"})
                .code,
            0);
  for (const auto& [id, listed] : SignificantColumn("line/index.csv")) {
    // The file's alpha of .01 still holds: the command line gave none.
    EXPECT_LE(AnovaValues("line/" + id + "/anova.csv").at("A").p, 0.01) << id;
    EXPECT_EQ(listed, "A") << id;
    [[maybe_unused]] const auto [least, most, mean] = ScoreSpan("line/" + id + "/data-long.csv");
    EXPECT_GE(least, 50) << id;
    EXPECT_LE(most, 60) << id;
  }
}

TEST_F(MakeTargetsTest, ARandomPatternDrawsEachExercisesOwnOutcomes) {
  const MakeRun run = RunMake(With({"--count", "60", "--secret", "s", "--pattern", "random",
                                    "--format", "anova-csv", "--out", "set"}));
  ASSERT_EQ(run.code, 0) << run.err;
  std::map<std::string, int> times;
  std::map<std::string, int> patterns;
  for (const auto& [id, listed] : SignificantColumn("set/index.csv")) {
    const auto terms = AnovaValues("set/" + id + "/anova.csv");
    // Each effect is significant or clearly not: never in between.
    for (const std::string& term : kEffects) {
      const double p = terms.at(term).p;
      EXPECT_TRUE(p <= 0.05 || p >= 0.20) << id << " " << term << " p = " << p;
      // The comparison adds 0 or 1, and the map entry starts at 0, so an effect that is never
      // significant still has a count.
      times[term] += p <= 0.05;
    }
    EXPECT_EQ(listed, SignificantOf(terms, kEffects, 0.05)) << id;
    ++patterns[listed];
  }
  // Half and half: over 60 exercises each effect is significant in 15..45
  // of them (a chance of about 1e-4 each to fall outside), and neighbours
  // differ.
  for (const std::string& term : kEffects) {
    // With even odds the mean is 30 and the standard deviation the root of 60 x .25, about 3.9, so
    // the limits lie nearly four deviations out.
    EXPECT_GE(times[term], 15) << term;
    EXPECT_LE(times[term], 45) << term;
  }
  // Seven effects allow 2^7 = 128 patterns. Sixty even, independent draws give about 48 different
  // ones on average, so more than 30 leaves a wide margin.
  EXPECT_GT(patterns.size(), 30u);
}

TEST_F(MakeTargetsTest, TheSameSeedsAndEveryNumberOfJobsGiveTheSameExercises) {
  // Makes the same class set with the given number of jobs and returns its files by name with
  // their bytes. State is reset first because all runs share one process.
  const auto made = [](const std::string& out, const std::string& jobs) {
    ResetProgramState();
    const MakeRun run = RunMake(
        With({"--count", "24", "--secret", "s", "--pattern", "random", "--range", "200,2000",
              "--mean", "500,700", "--format", "text,anova-csv", "--out", out, "--jobs", jobs}));
    EXPECT_EQ(run.code, 0) << run.err;
    return FilesBelow(out);
  };
  const auto one = made("one", "1");
  // Each exercise has three files, problem.txt, key.txt and anova.csv, and the set has one
  // index.csv: 24 x 3 + 1 = 73.
  ASSERT_EQ(one.size(), 24u * 3 + 1);
  // Comparing the maps covers the file names as well as the bytes. The repeat with one job
  // separates a draw that varies from run to run from one that depends on the number of jobs.
  EXPECT_TRUE(made("again", "1") == one);
  EXPECT_TRUE(made("five", "5") == one);
  // A single exercise from a student's seeds is that student's exercise.
  const std::vector<std::string> row = Split(Lines(one.at("index.csv")).at(7), ',');
  ResetProgramState();
  ASSERT_EQ(RunMake(With({"--seed", row[1] + "," + row[2] + "," + row[3], "--pattern", "random",
                          "--range", "200,2000", "--mean", "500,700", "--format", "anova-csv",
                          "--out", "single"}))
                .code,
            0);
  // A single exercise is written straight into its folder, while one of a set lies in a subfolder
  // named by its id.
  EXPECT_EQ(ReadFile("single/anova.csv"), one.at(row[0] + "/anova.csv"));
}

TEST_F(MakeTargetsTest, TargetsOfAnyAloneDrawAsWithoutTargets) {
  ASSERT_EQ(RunMake(With({"--seed", "4,5,6", "--format", "text,anova-csv", "--out", "plain"})).code,
            0);
  ResetProgramState();
  // Alpha is changed as well: with no target other than any it must not alter the draw or the
  // printed files.
  ASSERT_EQ(RunMake(With({"--seed", "4,5,6", "--targets", "A=any,BC=any", "--alpha", "0.01",
                          "--format", "text,anova-csv", "--out", "any"}))
                .code,
            0);
  for (const char* file : {"problem.txt", "key.txt", "anova.csv"}) {
    EXPECT_EQ(ReadFile(std::string("any/") + file), ReadFile(std::string("plain/") + file));
  }
}

TEST_F(MakeTargetsTest, WhatNoExerciseCanMeetIsRefused) {
  WriteFile("est.toml",
            "within = 1\nsubjects = 2\n[estimates]\nu = [5]\nA = [1]\nS = [1]\nAS = [0]\n"
            "[scores]\nrange = [0, 10]\n");
  // Six whole scores from 0 to 20 can give only a limited set of p values, so an interval .00001
  // wide is valid to write but is not reached.
  WriteFile("narrow.toml",
            "within = 1\nsubjects = 3\nlevels = [2]\n[targets]\nA = { p = [0.3, 0.30001] }\n"
            "[scores]\nrange = [0, 20]\n");
  // The first rows fail on degrees of freedom: with one subject per group, S(AB) has ab(1 - 1) = 0
  // and AS has (a - 1)(1 - 1) = 0, so no F test exists. Other rows break a rule on terms, ranges
  // or option text and are refused for that; those that say "no draw of 200" pass these rules and
  // fail only after the search.
  const struct {
    std::vector<std::string> args;
    // The complete standard error, final newline included: the loop compares with EXPECT_EQ, so
    // extra output fails a row too.
    const char* error;
  } kCases[] = {
      {{"--between", "2", "--subjects", "1", "--seed", "1,2,3", "--targets", "AB=sig"},
       "kestra make: the term AB cannot meet a target: its error term S(AB) has 0 degrees of "
       "freedom (it needs more subjects per group)\n"},
      {{"--within", "1", "--subjects", "1", "--seed", "1,2,3", "--pattern", "random"},
       "kestra make: the term A cannot meet a target: its error term AS has 0 degrees of freedom "
       "(it needs more subjects per group)\n"},
      {{"--between", "1", "--seed", "1,2,3", "--targets", "B=sig"},
       "kestra make: the design has no effect \"B\" (its effects: A)\n"},
      {{"--between", "1", "--seed", "1,2,3", "--targets", "u=sig"},
       "kestra make: the grand mean u takes no target (its interval is the mean of [scores])\n"},
      {{"--between", "1", "--seed", "1,2,3", "--targets", "A=sig,A=ns"},
       "kestra make: the term A has two targets\n"},
      {{"--between", "1", "--seed", "1,2,3", "--range", "1,2"},
       "kestra make: the range 1 to 2 holds fewer than three scores at 0 decimals\n"},
      {{"--between", "1", "--seed", "1,2,3", "--range", "0,100", "--mean", "90,120"},
       "kestra make: the mean's interval 90 to 120 must lie inside the range 0 to 100\n"},
      {{"--between", "1", "--seed", "1,2,3", "--range", "0,40000"},
       "kestra make: the range's maximum 4e+04 lies outside the scores' 16-bit range (-3.277e+04 "
       "to 3.277e+04 at 0 decimals)\n"},
      // Too few scores in the range for an effect this narrow: a bounded
      // search, then the term and why.
      {{"--within", "1", "--subjects", "2", "--seed", "1,2,3", "--range", "1,4", "--targets",
        "A=sig"},
       "kestra make: no draw of 200 met the targets: the scores do not fit in the range 1 to 4 "
       "with A significant (p <= 0.05)\n"},
      {{"--within", "1", "--subjects", "2", "--seed", "1,2,3", "--range", "0,10", "--mean",
        "0.2,0.8"},
       "kestra make: the mean's interval 0.2 to 0.8 holds no score at 0 decimals\n"},
      {{"--within", "1", "--subjects", "3", "--seed", "1,2,3", "--range", "0,1000", "--targets",
        "A=p:0.5"},
       "kestra make: --targets: \"p:0.5\" is not a target (--targets takes TERM=TARGET pairs "
       "separated by commas, e.g. \"A=sig,B=ns,AB=any\"; a target is significant, sig, not "
       "significant, ns or any)\n"},
      {{"--design", "narrow.toml", "--seed", "1,2,3"},
       "kestra make: no draw of 200 met the targets: A could not be drawn to its target, p in "
       "[0.3, 0.30001], with whole-number scores in the range 0 to 20 (the values are too coarse "
       "for it)\n"},
      {{"--design", "est.toml"},
       "kestra make: est.toml: a design file with estimates gives its data set; targets, a "
       "pattern, a range and a mean choose how exercises are drawn (give them without "
       "[estimates])\n"},
      {{"--between", "1", "--seed", "1,2,3", "--targets", "A=sig", "--pattern", "random"},
       "kestra make: --pattern random draws every term's target: give it without --targets\n"},
      {{"--between", "1", "--seed", "1,2,3", "--pattern", "chosen"},
       "kestra make: --pattern: \"chosen\" is not a pattern (--pattern takes random)\n"},
      {{"--between", "1", "--seed", "1,2,3", "--alpha", "0.5"},
       "kestra make: --alpha: alpha must lie above 0 and below 0.2 (the least p of a term that "
       "is not significant)\n"},
      {{"--between", "1", "--seed", "1,2,3", "--targets", "A=maybe"},
       "kestra make: --targets: \"maybe\" is not a target (--targets takes TERM=TARGET pairs "
       "separated by commas, e.g. \"A=sig,B=ns,AB=any\"; a target is significant, sig, not "
       "significant, ns or any)\n"},
      {{"--between", "1", "--seed", "1,2,3", "--range", "10"},
       "kestra make: --range: \"10\" is not two numbers (--range takes two numbers separated by "
       "a comma, e.g. 200,2000)\n"},
      {{"--between", "1", "--seed", "1,2,3", "--mean", "7,5"},
       "kestra make: --mean: 7 lies above 5 (--mean takes two numbers separated by a comma, e.g. "
       "500,700)\n"},
  };
  for (const auto& c : kCases) {
    ResetProgramState();
    std::vector<std::string> args = c.args;
    // Every row writes to the same folder x, so a row that wrongly created it would make the rows
    // after it fail as well.
    args.insert(args.end(), {"--out", "x"});
    const MakeRun run = RunMake(args);
    EXPECT_EQ(run.code, 2) << c.error;
    EXPECT_EQ(run.err, c.error);
    EXPECT_FALSE(fs::exists("x")) << c.error;
  }
}

TEST_F(MakeTargetsTest, DesignFileTablesNameTheLineOfAnError) {
  const struct {
    const char* tables;
    // Holds the message without the program's name and the newline, which are added in the
    // comparison.
    const char* error;
  } kCases[] = {
      {"[targets]\nA = \"maybe\"\n",
       "d.toml:5: the target of A: \"maybe\" is not a target (write \"significant\", \"not "
       "significant\", \"any\", { p = [lo, hi] } or { partial_eta2 = [lo, hi] })"},
      {"[targets]\nA = { p = [0.5, 0.1] }\n",
       "d.toml:5: the target of A: p: its first number lies above its second"},
      {"[targets]\nA = { partial_eta2 = [0.1, 1.5] }\n",
       "d.toml:5: the target of A: partial_eta2 takes [lo, hi] with 0 <= lo <= hi <= 1"},
      {"[targets]\nA = { q = [0.1, 0.2] }\n",
       "d.toml:5: the target of A: unknown key \"q\" (write \"significant\", \"not significant\", "
       "\"any\", { p = [lo, hi] } or { partial_eta2 = [lo, hi] })"},
      {"[targets]\nalpha = \"five\"\n", "d.toml:5: alpha must be a number, e.g. 0.05"},
      {"[targets]\npattern = \"fixed\"\n", "d.toml:5: pattern must be \"random\""},
      {"[targets]\npattern = \"random\"\nA = \"sig\"\n",
       "d.toml:6: pattern = \"random\" draws every term's target: give no target of a term with "
       "it"},
      {"[scores]\nrange = [1]\n", "d.toml:5: range must be two numbers [lo, hi]"},
      {"[scores]\nspread = 3\n",
       "d.toml:5: unknown key \"spread\" in [scores] (its keys are range and mean)"},
      {"targets = 3\n", "d.toml:4: targets must be a table"},
  };
  for (const auto& c : kCases) {
    // The file is rewritten for each row, so no row sees the tables of the one before.
    WriteFile("d.toml", std::string("within = 1\nsubjects = 4\nlevels = [3]\n") + c.tables);
    ResetProgramState();
    const MakeRun run = RunMake({"--design", "d.toml", "--seed", "1,2,3", "--out", "x"});
    EXPECT_EQ(run.code, 2) << c.error;
    EXPECT_EQ(run.err, std::string("kestra make: ") + c.error + "\n");
  }
}

TEST(TargetWordsTest, ListsAndIntervalsAreTakenStrictly) {
  std::vector<TermTarget> targets;
  std::string why;
  // Blanks around the equals sign and the commas are ignored, but the one inside "not significant"
  // belongs to the word. The targets keep the order in which they were written.
  ASSERT_TRUE(
      ParseTargetList("A=significant, B = not significant,AB=any,C=sig,D=ns", targets, why));
  ASSERT_EQ(targets.size(), 5u);
  EXPECT_EQ(targets[1].term, "B");
  EXPECT_EQ(targets[1].kind, TargetKind::kNotSignificant);
  EXPECT_EQ(targets[2].kind, TargetKind::kAny);
  EXPECT_EQ(targets[3].kind, TargetKind::kSignificant);
  // In turn: an empty list, no equals sign, no term, a trailing comma, and a capital letter in the
  // target word.
  for (const char* bad : {"", "A", "=sig", "A=sig,", "A=Sig"}) {
    EXPECT_FALSE(ParseTargetList(bad, targets, why)) << bad;
  }
  ValueInterval interval;
  ASSERT_TRUE(ParseValueInterval("-1.5,2", "--range", interval, why));
  // Exact comparison is sound here because -1.5 and 2 have exact binary representations.
  EXPECT_EQ(interval.lo, -1.5);
  EXPECT_EQ(interval.hi, 2.0);
  // Several of these would pass a plain strtod: hexadecimal, an exponent, a bare trailing point
  // and a leading plus. The interval syntax is narrower and also wants exactly two numbers.
  for (const char* bad : {"1,", ",2", "1,2,3", "0x10,20", "1e3,2000", "1.,2", "+1,2"}) {
    EXPECT_FALSE(ParseValueInterval(bad, "--range", interval, why)) << bad;
  }
}

}  // namespace
