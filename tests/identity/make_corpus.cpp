// The table of kestra make runs of the identity corpus; see make_corpus.h.
#include "identity/make_corpus.h"

#include <string>

// Formats left out: pdf needs pdflatex, which a machine may lack. sav holds
// the clock's date and time of writing in its header (bytes 92..108), so a
// class set's data.sav differs from run to run; it is left out until that
// stamp can be fixed for reproducible runs. (The interactive corpus hashes
// the .sav of its exports with the stamp blanked, see FingerprintBytes.)
std::vector<MakeCase> MakeCorpus() {
  const std::string kFormats = "text,moodle,latex,anova-csv,csv-long,csv-wide,r";
  const std::string kRoster =
      "# id, name\r\nanna,Anna A.\r\n\r\nben\tBen B.\r\nchloé.m,Chloé M.\r\nd-4@x\r\n";
  const std::string kDesign =
      "within = 1\nbetween = 1\nsubjects = 3\nlevels = [3, 2]\n"
      "options = \"MODEL+ ESTEQ+ DECOMP+ CORRECTED-\"\ndecimals = 1\n\n[estimates]\n"
      "u = [60]\nA = [4, -1]\nB = [2]\nAB = [1, 0]\n\"S(B)\" = [1, -1, 0, 2]\n"
      "\"AS(B)\" = [1, 0, 0, -1, 0, 2, 0, 0]\n";
  const std::string kRandomDesign =
      "within = 0\nbetween = 1\nsubjects = 4\nlevels = [3]\n\n[estimates]\n"
      "u = [20]\nA = [3, -1]\n\"S(A)\" = { random = 4 }\n";
  const std::string kShape =
      "within = 2\nbetween = 0\nsubjects = 2\nlevels = [2, 3]\n"
      "options = \"DECOMP- EFFECTS+\"\n";
  const std::string kTargets =
      "within = 2\nbetween = 1\nsubjects = 5\nlevels = [3, 4, 2]\n\n[targets]\nalpha = 0.05\n"
      "A = \"significant\"\nB = \"not significant\"\nAB = { p = [0.001, 0.05] }\n"
      "C = { partial_eta2 = [0.06, 0.14] }\nAC = \"ns\"\n\n[scores]\nrange = [200, 2000]\n"
      "mean = [500, 700]\n";
  const std::string kNamedDesign =
      "within = 1\nbetween = 1\nsubjects = 3\nlevels = [3, 2]\n\n[names]\n"
      "score = \"Reaction time\"\nunit = \"ms\"\n"
      "scenario = \"Volunteers, young & old, saw a cue {then} a target.\"\n"
      "A = { name = \"Cue\", levels = [\"valid\", \"neutral\", \"in, valid\"] }\n"
      "B = { name = \"Âge\", levels = [\"young\", \"old \\\"60+\\\"\"] }\n";
  const std::string kBadDesign = "within = 1\nbetween = 1\nlevels = [3, 2, 4]\n";
  return {
      {"help", {"--help"}, {}},
      {"seed",
       {"--within", "1", "--between", "1", "--levels", "3,2", "--subjects", "4", "--seed",
        "123,4567,8910", "--out", "one"},
       {}},
      {"count-secret",
       {"--within", "2", "--levels", "2,3", "--subjects", "3", "--count", "3", "--secret",
        "class 2026", "--format", "text,anova-csv", "--options", "EFFECTS+", "--out", "class"},
       {}},
      {"roster",
       {"--within", "1", "--between", "1", "--levels", "3,2", "--students", "roster.csv",
        "--secret-file", "class.secret", "--format", "moodle,text", "--category", "Week 3/ANOVA",
        "--tolerance", "2%", "--out", "week3"},
       {{"roster.csv", kRoster}, {"class.secret", "our class secret\n"}}},
      // Names on the LaTeX sheets (accents, LaTeX's specials, none), on
      // letter paper with the answer table.
      {"roster-latex",
       {"--within", "1", "--between", "1", "--levels", "3,2", "--students", "names.csv", "--secret",
        "s", "--format", "text,latex,moodle", "--paper", "letter", "--answer-space", "--out",
        "named"},
       {{"names.csv",
         "a1,Anna Berg\nb2,\"M\xC3\xBCller, J\xC3\xBCrgen\"\nc3\nd4\tO'Brien & Co_#1 {100%}\n"}}},
      {"design-estimates",
       {"--design", "design.toml", "--format", kFormats, "--out", "data"},
       {{"design.toml", kDesign}}},
      {"design-random",
       {"--design", "random.toml", "--seed", "3,1,4", "--out", "drawn"},
       {{"random.toml", kRandomDesign}}},
      {"design-shape",
       {"--design", "shape.toml", "--count", "2", "--secret", "s", "--out", "shaped"},
       {{"shape.toml", kShape}}},
      {"design-names",
       {"--design", "names.toml", "--seed", "2,7,1", "--format", kFormats, "--out", "named"},
       {{"names.toml", kNamedDesign}}},
      {"decimals-options",
       {"--between", "2", "--levels", "3,2", "--seed", "1,2,3", "--decimals", "2", "--options",
        "DECOMP- CORRECTED+ MODEL- ESTEQ-", "--format", "text,csv-long,csv-wide,r,latex,anova-csv",
        "--out", "dec"},
       {}},
      {"every-format",
       {"--within", "1", "--between", "1", "--levels", "2,2", "--subjects", "3", "--seed", "5,6,7",
        "--format", kFormats, "--options", "EFFECTS+", "--out", "all"},
       {}},
      {"one-group",
       {"--subjects", "5", "--seed", "9,9,9", "--format", kFormats, "--out", "plain"},
       {}},
      {"one-subject",
       {"--within", "2", "--levels", "2,2", "--subjects", "1", "--seed", "1,1,1", "--format",
        kFormats, "--tolerance", "0.05", "--out", "single"},
       {}},
      // --force replaces a class set that Kestra made (its index.csv lists
      // its files), and no other folder.
      {"force",
       {"--seed", "1,2,3", "--force", "--out", "again"},
       {{"again/index.csv", "id,seed1,seed2,seed3,files\r\n,4,5,6,problem.txt key.txt\r\n"},
        {"again/problem.txt", "old\r\n"},
        {"again/key.txt", "old\r\n"}}},
      // Refusals: each says why, and nothing is written.
      // Targets, a range and a mean, from a design file and the command
      // line (which wins); a random pattern of outcomes per exercise.
      {"targets-range",
       {"--design", "targets.toml", "--seed", "1,2,3", "--targets", "AC=sig", "--format",
        "text,anova-csv,csv-long", "--out", "chosen"},
       {{"targets.toml", kTargets}}},
      {"pattern-random",
       {"--within", "1", "--between", "1", "--levels", "3,2", "--subjects", "4", "--count", "4",
        "--secret", "s", "--pattern", "random", "--range", "1,7", "--decimals", "1", "--format",
        "text,anova-csv", "--out", "drawn"},
       {}},
      {"refuse-targets",
       {"--between", "2", "--subjects", "1", "--seed", "1,2,3", "--targets", "AB=sig", "--out",
        "x"},
       {}},
      {"refuse-levels", {"--within", "12", "--seed", "1,2,3", "--out", "x"}, {}},
      {"refuse-word", {"--seed", "1,2,3", "--options", "DECOMP+ NOSUCH", "--out", "x"}, {}},
      {"refuse-no-secret", {"--count", "2", "--out", "x"}, {}},
      {"refuse-existing",
       {"--seed", "1,2,3", "--out", "again"},
       {{"again/problem.txt", "old\r\n"}}},
      {"refuse-force-not-a-class-set",
       {"--seed", "1,2,3", "--force", "--out", "again"},
       {{"again/problem.txt", "old\r\n"}}},
      {"refuse-roster",
       {"--students", "dup.csv", "--secret", "s", "--out", "x"},
       {{"dup.csv", "Anna\nanna\n"}}},
      {"refuse-design", {"--design", "bad.toml", "--out", "x"}, {{"bad.toml", kBadDesign}}},
      {"refuse-format", {"--seed", "1,2,3", "--format", "text,docx", "--out", "x"}, {}},
  };
}
