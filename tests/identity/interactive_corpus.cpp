// The interactive sessions of the identity corpus, as key scripts; see interactive_corpus.h.
#include "identity/interactive_corpus.h"

#include <array>
#include <initializer_list>
#include <string>
#include <utility>

#include "fuzz/key_fuzzer.h"
#include "platform/scripted_console.h"

namespace {

using script_key::kCtrlQ;
using script_key::kEsc;

// Enough to page through any report of these designs; a space left over at
// a menu is a key the menu ignores.
const std::string kSpaces(40, ' ');

// The pieces of a key script, one after the other.
std::string Keys(std::initializer_list<std::string> pieces) {
  std::string keys;
  for (const std::string& piece : pieces) keys += piece;
  return keys;
}

// The design dialog (mode already chosen) and the levels dialog, both
// closed: counts such as "w1\rb1\rs4\r", levels such as "a3\rb2\r".
std::string Design(const std::string& counts, const std::string& levels) {
  return Keys({counts, kCtrlQ, levels, kCtrlQ});
}

// Student mode: every menu entry on one data set, then the end.
std::string StudentAll(const std::string& design, const std::string& file) {
  return Keys({"s", design, "p", kSpaces, "s", kSpaces, "f", file, "\r", kCtrlQ, "n"});
}

// Every report of the Teacher menu in turn, each paged through.
std::string EveryReport() {
  std::string keys;
  for (const char* report : {"r", "c", "a", "s", "f", "m", "e", "d", "t"}) keys += report + kSpaces;
  return keys;
}

// The Teacher session's middle, at the action menu and back there.
std::string TeacherActions() {
  std::string keys;
  // The output file, with a note; every report to the screen and the file.
  keys += Keys({"of", "out.txt\r", "first note\r", kEsc, kCtrlQ}) + EveryReport();
  // A notepad line into the file; both input files.
  keys += Keys({"n", "a notepad line\r", kEsc, "it", "data.tab\r"});
  keys += Keys({"iw", "data.wyr\r", "wyr note\r", kEsc});
  // Every export, and the design file.
  keys += Keys({"xl", "long.csv\r", "xw", "wide.csv\r", "xs", "data.sav\r", "xr", "anova.R\r"});
  keys += Keys({"xa", "anova.csv\r", "xm", "quiz.xml\r", "xt", "problem.tex\r", "key.tex\r"});
  keys += Keys({"g", "design-saved.toml\r"});
  // Two decimals, a term width, the screen only; then the file again, in
  // LaTeX; last back to text and the file closed.
  keys += Keys({"op2\r", "w", "19\r", kCtrlQ, "d", kCtrlQ}) + EveryReport();
  keys += Keys({"od", "o", kCtrlQ}) + EveryReport();
  keys += Keys({"oo", "p0\r", "f", kCtrlQ});
  return keys;
}

SessionCase Session(std::string name, std::string keys, std::array<int, 3> seeds) {
  SessionCase session;
  session.name = std::move(name);
  session.keys = std::move(keys);
  session.seeds = seeds;
  return session;
}

std::vector<SessionCase> Curated() {
  std::vector<SessionCase> sessions;
  // Student mode on four designs, every menu entry.
  sessions.push_back(Session("student-w1b1-l3x2-s4",
                             StudentAll(Design("w1\rb1\rs4\r", "a3\rb2\r"), "exercise.txt"),
                             {123, 4567, 8910}));
  sessions.push_back(
      Session("student-w2b0", StudentAll(Design("w2\rb0\r", ""), "w2.txt"), {1, 2, 3}));
  sessions.push_back(
      Session("student-w0b2", StudentAll(Design("w0\rb2\r", "a3\r"), "b2.txt"), {4, 5, 6}));
  sessions.push_back(
      Session("student-w1b1-s1", StudentAll(Design("w1\rb1\rs1\r", ""), "s1.txt"), {7, 8, 9}));
  // A saved solution large enough (about 10 MB) that its decomposition rows
  // are formed ahead on other cores and written in order.
  sessions.push_back(Session(
      "student-large-file",
      Keys({"s", Design("w4\rb2\rs156\r", ""), "f", "large.txt\r", kCtrlQ, "n"}), {3, 2, 1}));
  // The option words of the README, from the variable and the command line.
  const char* words[] = {"MODEL-",         "ESTEQ-",   "DECOMP-",
                         "CORRECTED+",     "EFFECTS+", "model+ esteq+ decomp+ corrected- effects-",
                         "DECOMP+ DECOMP-"};
  int n = 0;
  for (const char* word : words) {
    ++n;
    SessionCase env = Session("student-kestra-" + std::to_string(n),
                              StudentAll(Design("w1\rb1\r", ""), "words.txt"), {11, 22, 33});
    env.kestra_env = word;
    sessions.push_back(env);
  }
  SessionCase args =
      Session("student-arguments", StudentAll(Design("w1\rb1\r", ""), "args.txt"), {11, 22, 33});
  args.kestra_env = "CORRECTED+ EFFECTS+";
  args.args = {"corrected-", "DECOMP-"};
  sessions.push_back(args);
  // Three passes and the question about a file that exists: appended to (by
  // the answer and by '+'), another name, overwritten (by the answer and by '!').
  SessionCase again =
      Session("student-passes-existing-file",
              Keys({"s", Design("", ""),     "f", "old.txt\r",  "a",          kCtrlQ,  //
                    "y", Design("w1\r", ""), "f", "+old.txt\r", kCtrlQ,                //
                    "y", Design("", ""),     "f", "old.txt\r",  "r",          "new.txt\r",
                    "f", "new.txt\r",        "o", "f",          "!new.txt\r", kCtrlQ,
                    "n"}),
              {5, 5, 5});
  again.files_before = {{"old.txt", "kept line\r\n"}};
  sessions.push_back(again);
  // Teacher mode: every action on four designs. The estimates: a term's
  // number, then its values (or the Maximum of a subject term).
  sessions.push_back(
      Session("teacher-w1b1-l3x2-s4",
              Keys({"t", Design("w1\rb1\rs4\r", "a3\rb2\r"), "050\r", "13\r-1\r", "2-2\r",
                    "31\r0\r", "43\r", "52\r", kCtrlQ, TeacherActions(), kCtrlQ, kCtrlQ}),
              {1, 2, 3}));
  sessions.push_back(Session("teacher-w2b0",
                             Keys({"t", Design("w2\rb0\r", ""), "040\r", "12\r", "2-1\r", "31\r",
                                   "42\r", "51\r", kCtrlQ, TeacherActions(), kCtrlQ, kCtrlQ}),
                             {1, 2, 3}));
  sessions.push_back(Session("teacher-w0b2",
                             Keys({"t", Design("w0\rb2\r", "a3\r"), "030\r", "12\r1\r", "2-3\r",
                                   "31\r0\r", "44\r", kCtrlQ, TeacherActions(), kCtrlQ, kCtrlQ}),
                             {1, 2, 3}));
  sessions.push_back(Session("teacher-w1b1-s1",
                             Keys({"t", Design("w1\rb1\rs1\r", ""), "050\r", "13\r", "2-2\r",
                                   "31\r", kCtrlQ, TeacherActions(), kCtrlQ, kCtrlQ}),
                             {1, 2, 3}));
  // Option words in Teacher mode, and an export to a file that exists:
  // overwritten, then another name.
  SessionCase corrected =
      Session("teacher-option-words-overwrite", Keys({"t",          Design("w1\rb1\rs3\r", "a3\r"),
                                                      "050\r",      "12\r-1\r",
                                                      "2-2\r",      "31\r0\r",
                                                      "42\r",       "51\r",
                                                      kCtrlQ,       "a",
                                                      kSpaces,      "s",
                                                      kSpaces,      "d",
                                                      kSpaces,      "xl",
                                                      "long.csv\r", "xl",
                                                      "long.csv\r", "o",
                                                      "xw",         "long.csv\r",
                                                      "r",          "wide.csv\r",
                                                      "it",         "long.csv\r",
                                                      kCtrlQ,       kCtrlQ}),
              {2, 4, 6});
  corrected.kestra_env = "CORRECTED+ EFFECTS+";
  corrected.args = {"ESTEQ-"};
  sessions.push_back(corrected);
  // The estimate editor's pages and cell means on a design of 24 terms.
  sessions.push_back(
      Session("teacher-editor-pages",
              Keys({"t", Design("w3\rb1\rs2\r", ""), "042\r", "c", kSpaces, "n", "12\r", "c",
                    kSpaces, "p", "23\r", kCtrlQ, "a", kSpaces, kCtrlQ, kCtrlQ}),
              {4, 4, 4}));
  // The restart menu: more output of the same data (4), new estimates (3),
  // new levels (2), a new design (1).
  sessions.push_back(Session("teacher-restarts",
                             Keys({"t",
                                   Design("w1\rb1\rs2\r", ""),
                                   "050\r",
                                   "13\r",
                                   "2-2\r",
                                   "31\r",
                                   "40\r",
                                   "50\r",
                                   kCtrlQ,
                                   "a ",
                                   kCtrlQ,
                                   "4",
                                   "r ",
                                   kCtrlQ,
                                   "3",
                                   "110\r",
                                   kCtrlQ,
                                   "a ",
                                   kCtrlQ,
                                   "2",
                                   "a3\r",
                                   kCtrlQ,
                                   kCtrlQ,
                                   "c ",
                                   kCtrlQ,
                                   "1",
                                   Design("w0\rb1\r", ""),
                                   kCtrlQ,
                                   "a ",
                                   kCtrlQ,
                                   kCtrlQ}),
                             {1, 2, 3}));
  // A design file opened in Teacher mode (kestra --design FILE).
  SessionCase design = Session(
      "teacher-design-file", Keys({kCtrlQ, kCtrlQ, kCtrlQ, "a ", "m ", kCtrlQ, kCtrlQ}), {9, 8, 7});
  design.design_file =
      "within = 1\nbetween = 1\nsubjects = 3\nlevels = [3, 2]\n"
      "options = \"MODEL+ ESTEQ+ DECOMP+ CORRECTED-\"\ndecimals = 1\n\n[estimates]\n"
      "u = [60]\nA = [4, -1]\nB = [2]\nAB = [1, 0]\n\"S(B)\" = { random = 3 }\n"
      "\"AS(B)\" = [1, 0, 0, -1, 0, 2, 0, 0]\n";
  sessions.push_back(design);
  // Q at the mode choice and at the question about a file that exists end
  // the run at once; the file is left as it was.
  sessions.push_back(Session("quit-at-mode", "q", {1, 2, 3}));
  SessionCase quit = Session("student-quit-at-overwrite",
                             Keys({"s", Design("", ""), "f", "exists.txt\r", "q"}), {1, 2, 3});
  quit.files_before = {{"exists.txt", "keep me\r\n"}};
  sessions.push_back(quit);
  // End of input in the middle of a number field.
  SessionCase cut =
      Session("teacher-end-of-input", Keys({"t", Design("w1\r", ""), "05"}), {1, 2, 3});
  cut.ends_normally = false;
  sessions.push_back(cut);
  return sessions;
}

}  // namespace

std::vector<SessionCase> InteractiveCorpus() {
  std::vector<SessionCase> sessions = Curated();
  // The seeds of the fuzzer's own test run: the first random seed is the
  // session's seed, as in RunKeySession.
  for (uint64_t seed = 1; seed <= kFuzzSessions; ++seed) {
    SessionCase fuzz = Session("fuzz-" + std::to_string(seed), FuzzKeyScript(seed),
                               {static_cast<int>(seed % 30000), 7, 11});
    fuzz.ends_normally = false;
    sessions.push_back(fuzz);
  }
  return sessions;
}
