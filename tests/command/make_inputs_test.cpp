// What `kestra make` takes from outside: roster, secret and design files that
// are not regular files or are too large, numbers and lists typed loosely,
// near misses with their suggestions, ids the LaTeX documents must set, and a
// quiz that stays well-formed XML for hostile text. Every refusal is exit 2,
// one line, with nothing written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "command/input_file.h"
#include "command/make_run.h"
#include "command/student_seeds.h"
#include "command/unicode_text.h"
#include "output/temp_files.h"
#include "platform/child_process.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Each test writes its input files under relative names, runs the command with RunMake() and
// checks the exit code, the exact or leading text of the error, and whether the output folder
// exists. The loops that run the command call ResetProgramState() before every run, because the
// runs share one process and a case must not depend on the options of the case before it.
class MakeInputsTest : public ConsoleTest {
 protected:
  // A member of the fixture, so it lives as long as one test: GoogleTest builds a new fixture
  // object for each.
  TempDir dir_;
};

// One line: the text ends with its only line feed, and holds no other byte
// below 0x20.
bool OneCleanLine(const std::string& text) {
  // The test for empty text must come first, since back() on an empty string is undefined.
  if (text.empty() || text.back() != '\n') return false;
  // Stops before the last byte, which the line above has shown to be the line feed. For "ab\n" it
  // looks at 'a' and 'b' only; in "a\nb\n" it meets the inner 0x0A and gives false.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    // Without the cast, a platform with signed char would read a UTF-8 byte such as 0xD0 as -48,
    // below 0x20, and a message that quotes an accented or Cyrillic id would count as unclean.
    if (static_cast<unsigned char>(text[i]) < 0x20) return false;
  }
  return true;
}

TEST_F(MakeInputsTest, OnlyRegularFilesOfBoundedSizeAreRead) {
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  fs::create_directory("folder");
  { std::ofstream big("big"); }
  // One byte over the limit is the smallest size that must be refused; the end of the test sets
  // the same file to the limit itself, so the two together pin the boundary.
  fs::resize_file("big", kMostInputFileBytes + 1);  // sparse: no disk taken
  // A good roster, so that in the third use below only the secret file can be the reason for the
  // refusal.
  WriteFile("roster.csv", "anna\n");
  struct Case {
    const char* path;
    const char* why;
  };
  const Case files[] = {
      {"fifo", "is a FIFO (a pipe), not a file"},
      {"folder", "is a folder, not a file"},
      {"/dev/zero", "is a device, not a file"},
      {"big", "is larger than 8 MB, more than a roster, secret or design file can hold"},
  };
  for (const Case& f : files) {
    // The same file as a design file, a roster and a secret file; a FIFO
    // with no writer must not hang any of them.
    const std::vector<std::pair<std::vector<std::string>, std::string>> uses = {
        {{"--design", f.path, "--seed", "1,2,3"}, std::string(f.path) + ": " + f.why},
        {{"--students", f.path, "--secret", "s"},
         std::string("--students ") + f.path + ": " + f.why},
        {{"--students", "roster.csv", "--secret-file", f.path},
         std::string("--secret-file ") + f.path + ": " + f.why},
    };
    // Four files in three uses give twelve runs. A design file's message begins with the path
    // alone, those of the other two with the option that named the file.
    for (const auto& [args, error] : uses) {
      ResetProgramState();
      std::vector<std::string> all = args;
      all.insert(all.end(), {"--out", "x"});
      const MakeRun run = RunMake(all);
      EXPECT_EQ(run.code, 2) << error;
      // Compares the whole text, so a second line or a message with other details fails too.
      EXPECT_EQ(run.err, "kestra make: " + error + "\n");
      EXPECT_FALSE(fs::exists("x")) << error;
    }
  }
  // Exactly the limit is read.
  std::string text;
  std::string error;
  fs::resize_file("big", kMostInputFileBytes);
  // Calls the reader itself rather than the command, so the zero bytes of the sparse file need not
  // make a valid roster or design.
  EXPECT_TRUE(ReadInputFile("big", text, error)) << error;
  EXPECT_EQ(text.size(), kMostInputFileBytes);
}

TEST_F(MakeInputsTest, ASecretFileIsReadAsText) {
  // Every way an editor may save the line gives the seeds of --secret.
  WriteFile("roster.csv", "anna\nbo\n");
  // The reference run, with the secret given on the command line. Its index.csv lists the seeds
  // derived for each student, so a secret file that yields the same index has been read as the
  // same secret.
  ASSERT_EQ(RunMake({"--students", "roster.csv", "--secret", "geheim 2026", "--out", "given"}).code,
            0);
  const std::string index = ReadFile("given/index.csv");
  // In order: no line end, LF, CRLF, a byte order mark with CRLF, an extra empty line, and a lone
  // CR. The blank inside "geheim 2026" belongs to the secret and must survive.
  const char* files[] = {"geheim 2026",     "geheim 2026\n",
                         "geheim 2026\r\n", "\xEF\xBB\xBFgeheim 2026\r\n",
                         "geheim 2026\n\n", "geheim 2026\r"};
  int k = 0;
  for (const char* contents : files) {
    ResetProgramState();
    WriteFile("secret.txt", contents);
    // Gives file0 to file5, a folder for each run, so the index compared below can only come from
    // that run.
    const std::string out = "file" + std::to_string(k++);
    const MakeRun run =
        RunMake({"--students", "roster.csv", "--secret-file", "secret.txt", "--out", out});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(ReadFile(out + "/index.csv"), index) << contents;
  }
  // The expected texts may be cut short, as only the start of the message is compared. The tab in
  // "geheim\t\r\n" counts as the end of the secret because the line end is taken off first, and a
  // byte order mark with CRLF leaves nothing at all. A line feed is dropped at the end, as in the
  // good cases above, but refused between two words.
  const struct {
    const char* contents;
    const char* error;
  } bad[] = {
      {" geheim 2026\n",
       "--secret-file secret.txt: the secret begins with a blank or tab; remove it (blanks at the "
       "ends of a secret file are not taken as part of the secret)"},
      {"geheim 2026 \n",
       "--secret-file secret.txt: the secret ends with a blank or tab; remove it (blanks at the "
       "ends of a secret file are not taken as part of the secret)"},
      {"geheim\t\r\n", "--secret-file secret.txt: the secret ends with a blank or tab"},
      {"geheim\n2026\n", "--secret-file secret.txt: the secret must be one line"},
      {"\xEF\xBB\xBF\r\n", "the secret is empty"},
  };
  for (const auto& c : bad) {
    ResetProgramState();
    WriteFile("secret.txt", c.contents);
    const MakeRun run =
        RunMake({"--students", "roster.csv", "--secret-file", "secret.txt", "--out", "x"});
    EXPECT_EQ(run.code, 2) << c.contents;
    // With 0 as its second argument, rfind() tries position 0 only, so this asks whether the
    // message starts with the expected text.
    EXPECT_EQ(run.err.rfind(std::string("kestra make: ") + c.error, 0), 0u) << run.err;
    // The comparison above leaves the rest of the message open; this holds it to one line without
    // control characters.
    EXPECT_TRUE(OneCleanLine(run.err)) << run.err;
    EXPECT_FALSE(fs::exists("x"));
  }
}

TEST_F(MakeInputsTest, NumbersListsAndNamesAreTakenStrictlyWithSuggestions) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  ///< the message after "kestra make: " (its first line)
  };
  // Most entries give only the start of the message. Where an entry ends in a line feed, as for
  // --zebra, the message must end there, which shows that no suggestion follows. A near miss can
  // have two suggestions: csv offers both csv-long and csv-wide.
  const Case cases[] = {
      {{"--within", "1", "--levels", "3,,4", "--seed", "1,2,3"},
       "--levels: \"3,,4\" has an empty value (--levels takes whole numbers separated by commas, "
       "e.g. 3,2,4)"},
      {{"--within", "1", "--levels", "", "--seed", "1,2,3"},
       "--levels: the list is empty (--levels takes whole numbers separated by commas, e.g. "
       "3,2,4)"},
      {{"--within", "1", "--levels", "3,", "--seed", "1,2,3"},
       "--levels: \"3,\" has an empty value"},
      {{"--within", "1", "--levels", "0x3", "--seed", "1,2,3"},
       "--levels: \"0x3\" is not a whole number (--levels takes whole numbers"},
      {{"--count", "0x10", "--secret", "s"},
       "--count: \"0x10\" is not a whole number (--count takes a whole number of students, e.g. "
       "30)"},
      {{"--count", " 5", "--secret", "s"}, "--count: \" 5\" is not a whole number"},
      {{"--count", "5 ", "--secret", "s"}, "--count: \"5 \" is not a whole number"},
      {{"--count", "+5", "--secret", "s"}, "--count: \"+5\" is not a whole number"},
      {{"--count", "", "--secret", "s"},
       "--count: the value is empty (--count takes a whole number of students, e.g. 30)"},
      {{"--count", "-", "--secret", "s"}, "--count: \"-\" is not a whole number"},
      {{"--count", "123456789012345678901", "--secret", "s"},
       "--count: 123456789012345678901 is far too large"},
      {{"--count", "1e3", "--secret", "s"}, "--count: \"1e3\" is not a whole number"},
      {{"--subjects", "3.0", "--seed", "1,2,3"}, "--subjects: \"3.0\" is not a whole number"},
      {{"--decimals", "", "--seed", "1,2,3"}, "--decimals: the value is empty"},
      {{"--seed", "1,2,3", "--format", "moodle", "--category", ""},
       "--category: the category name is empty"},
      {{"--seed", "1,2,3", "--format", "moodle", "--category", "a\x01z"},
       "--category: \"a\\x01z\" holds the control character U+0001, which XML cannot hold"},
      {{"--seed", "1,2,3", "--format", "moodle", "--category", "line\nend"},
       "--category: \"line\\nend\" holds the control character U+000A"},
      {{"--seed", "1,2,3", "--format", "moodle", "--category", "\xC3("},
       "--category: \"\\xC3(\" is not valid UTF-8"},
      {{"--seed", "1,2,3", "--format", "csv"},
       "--format: \"csv\" is not a format; did you mean csv-long or csv-wide? (text, "},
      {{"--seed", "1,2,3", "--format", "spss"},
       "--format: \"spss\" is not a format; did you mean sav?"},
      {{"--seed", "1,2,3", "--format", "tex"},
       "--format: \"tex\" is not a format; did you mean latex?"},
      {{"--seed", "1,2,3", "--format", "PDF"},
       "--format: \"PDF\" is not a format; did you mean pdf?"},
      {{"--seed", "1,2,3", "--format", "csv-lang"},
       "--format: \"csv-lang\" is not a format; did you mean csv-long?"},
      {{"--seed", "1,2,3", "--format", "html"}, "--format: \"html\" is not a format (text, "},
      {{"--seed", "1,2,3", "--level", "3"},
       "The following arguments were not expected: 3 --level; did you mean --levels?"},
      {{"--seed", "1,2,3", "--secretfile", "f"},
       "The following arguments were not expected: f --secretfile; did you mean --secret-file?"},
      {{"--seed", "1,2,3", "--froce"},
       "The following argument was not expected: --froce; did you mean --force?"},
      {{"--seed", "1,2,3", "--zebra"},
       "The following argument was not expected: --zebra (kestra make --help lists the "
       "arguments)\n"},
      {{"--seed", "1,2,3", "--format", "moodle", "--tolerance", ""},
       "--tolerance: \"\" is not an amount (0.05) or a percentage (2%) of 0 or more"},
      {{"--count", "3", "--secret", "s", "--id-column", "2"}, "--id-column requires --students"},
      {{"--students", "header.csv", "--secret", "s"},
       "header.csv:1: the first line looks like a header (\"ID number,First name\"); give "
       "--id-column NAME or NUMBER"},
      {{"--students", "header.csv", "--secret", "s", "--id-column", "Email"},
       "header.csv:1: the header line has no column \"Email\" (its columns: ID number, First "
       "name)"},
      {{"--seed", "1,2,3", "--options", "\x1b[2J"},
       "--options: \"\\x1B[2J\" is not an option word"},
  };
  // Written before the loop, since two cases read it: one without --id-column, one asking for a
  // column it lacks. The run at the end of the test takes the same file with a column it has.
  WriteFile("header.csv", "ID number,First name\ns1,Anna\n");
  for (const Case& c : cases) {
    ResetProgramState();
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--out", "x"});
    const MakeRun run = RunMake(args);
    EXPECT_EQ(run.code, 2) << c.error;
    EXPECT_EQ(run.err.rfind(std::string("kestra make: ") + c.error, 0), 0u) << run.err;
    // Matters most for the cases whose arguments hold 0x01, a line feed or an escape byte: the
    // message must show them as \x01, \n and \x1B, not pass them to the terminal.
    EXPECT_TRUE(OneCleanLine(run.err)) << run.err;
    EXPECT_FALSE(fs::exists("x")) << c.error;
  }
  // What still is a number.
  ResetProgramState();
  // "-0" is read as the number 0, so the refusal comes from the check of the design and not from
  // the number parser, which turns down "+5" above.
  const MakeRun run = RunMake(
      {"--within", "1", "--levels", "3", "--subjects", "-0", "--seed", "1,2,3", "--out", "x"});
  EXPECT_EQ(run.err, "kestra make: the design: there must be at least 1 subject per group\n");
  ResetProgramState();
  // The levels may also come as separate words, here 3 and 4 for the two within factors, instead
  // of one list with commas.
  EXPECT_EQ(RunMake({"--within", "2", "--levels", "3", "4", "--seed", "1,2,3", "--out", "y"}).code,
            0);
  // The roster's header names the column of ids.
  ResetProgramState();
  // "id number" finds the column "ID number", so letter case does not count in the match.
  const MakeRun roster = RunMake(
      {"--students", "header.csv", "--secret", "s", "--id-column", "id number", "--out", "z"});
  ASSERT_EQ(roster.code, 0) << roster.err;
  // Derived here from the secret and the id "s1", so the comparison below also proves that the id
  // came from the named column. The empty cell between the files and the name is the significant
  // column.
  const auto seeds = DeriveStudentSeeds("s", "s1");
  // Its "First name" column gives the name.
  EXPECT_EQ(ReadFile("z/index.csv"), "id,seed1,seed2,seed3,files,significant,name\r\ns1," +
                                         std::to_string(seeds[0]) + "," + std::to_string(seeds[1]) +
                                         "," + std::to_string(seeds[2]) +
                                         ",s1/problem.txt s1/key.txt,,Anna\r\n");
}

TEST_F(MakeInputsTest, VersionAndHelpFitTheTerminal) {
  MakeRun run = RunMake({"--version"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, std::string("kestra ") + KESTRA_VERSION + "\n");
  run = RunMake({"--help"});
  EXPECT_EQ(run.code, 0);
  std::istringstream lines(run.out);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    EXPECT_LE(line.size(), 80u) << line;
  }
  // Keeps the width check above from passing on empty or nearly empty help.
  EXPECT_GT(count, 40);
  EXPECT_NE(run.out.find("--id-column NAME|N"), std::string::npos);
  EXPECT_NE(run.out.find("--version"), std::string::npos);
}

TEST_F(MakeInputsTest, IdsTheLatexDocumentsCannotSetAreRefusedForThemAlone) {
  // One id that LaTeX can set and one that it cannot: the single bad id must stop the whole class,
  // anna's documents included.
  WriteFile("roster.csv", "anna\n\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\n");  // Иван
  // "text,latex" shows that one LaTeX format in a list is enough for the refusal.
  for (const char* format : {"latex", "pdf", "text,latex", "booklet"}) {
    ResetProgramState();
    const MakeRun run =
        RunMake({"--students", "roster.csv", "--secret", "s", "--format", format, "--out", "x"});
    EXPECT_EQ(run.code, 2) << format;
    // The message names the first letter that cannot be set. Its bytes D0 98 decode to 0x10 * 64 +
    // 0x18 = 0x418, hence U+0418.
    EXPECT_EQ(run.err,
              "kestra make: the id \"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\" holds \xD0\x98 (U+0418), "
              "which the LaTeX documents cannot set: --format latex, pdf and booklet take ids in "
              "Latin letters, with or without accents\n");
    EXPECT_FALSE(fs::exists("x"));
  }
  ResetProgramState();
  // The same roster passes once no LaTeX format is asked for, and the folder is named with the
  // id's own UTF-8 bytes.
  const MakeRun run = RunMake({"--students", "roster.csv", "--secret", "s", "--format",
                               "text,moodle,csv-long", "--out", "x"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(fs::is_regular_file("x/\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD/problem.txt"));
}

TEST_F(MakeInputsTest, AccentedIdsAreSetInTheLatexDocuments) {
  // José, Łukasz, Nguyễn, Þór, Ștefan, x with a combining macron.
  const std::vector<std::string> ids = {"Jos\xC3\xA9",       "\xC5\x81ukasz", "Nguy\xE1\xBB\x85n",
                                        "\xC3\x9E\xC3\xB3r", "\xC8\x98tefan", "x\xCC\x84y"};
  // An ASCII id beside the accented ones, to show that the font packages are loaded by document
  // and not for the whole class.
  std::string roster = "plain\n";
  for (const std::string& id : ids) roster += id + "\n";
  WriteFile("roster.csv", roster);
  // Without these tools the run makes only the .tex files, so the checks of the LaTeX source still
  // take place before the test is skipped.
  const bool pdf = ProgramInPath("pdflatex") && ProgramInPath("pdftotext") &&
                   std::system("kpsewhich lmodern.sty >/dev/null 2>&1") == 0;
  const MakeRun run = RunMake({"--students", "roster.csv", "--secret", "s", "--format",
                               pdf ? "latex,pdf" : "latex", "--out", "c"});
  ASSERT_EQ(run.code, 0) << run.err;
  // An ASCII id's documents are as they always were: no font change.
  EXPECT_EQ(ReadFile("c/plain/key.tex").find("fontenc"), std::string::npos);
  // The letter with two accents becomes nested commands, the circumflex inside and the tilde
  // outside.
  EXPECT_NE(ReadFile("c/Nguy\xE1\xBB\x85n/key.tex").find("\\markright{Student Nguy\\~{\\^{e}}n"),
            std::string::npos);
  EXPECT_NE(ReadFile("c/Jos\xC3\xA9/problem.tex")
                .find("\\usepackage[T1]{fontenc}\n\\usepackage{lmodern}\n"),
            std::string::npos);
  if (!pdf) GTEST_SKIP() << "pdflatex, pdftotext or lmodern not installed; the PDFs were not made";
  for (const std::string& id : ids) {
    const ChildResult r =
        RunChild({"pdftotext", "problem.pdf", "text.txt"}, "c/" + id, "run.txt", 60);
    ASSERT_EQ(r.exit_code, 0) << id;
    // pdftotext may write a letter with two accents as a letter and marks,
    // and writes the comma below of Ș (which T1 sets with \textcommabelow)
    // as a comma after the letter.
    const std::string text = NfcOf(ReadFile("c/" + id + "/text.txt"));
    // The x with a macron has no code point of its own, so NFC leaves it as a letter and a mark,
    // just as the id is written.
    const std::string shown = id == "\xC8\x98tefan" ? "S, tefan" : id;
    EXPECT_NE(text.find("Student " + shown), std::string::npos) << id << "\n"
                                                                << text.substr(0, 200);
  }
}

TEST_F(MakeInputsTest, TheQuizIsWellFormedForHostileText) {
  // Letters of many scripts in ids and the category; XML's own characters and
  // a CDATA end in the category.
  WriteFile("roster.csv",
            "Jos\xC3\xA9\n\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\n\xE7\x8E\x8B\n\xD7\xA9\xD7\x9C\xD7\x95"
            "\xD7\x9D\n"
            "a_b+c@d.e\n\xEF\xBC\xA1\n");
  // In the category, <, & and the quotes would be read as markup if written raw, and "]]>" would
  // close a CDATA section early.
  const MakeRun run =
      RunMake({"--students", "roster.csv", "--secret", "s", "--format", "moodle", "--category",
               "$course$/<a & \"b\"> ]]> \xC3\xA9\xE2\x80\x94z", "--out", "q"});
  ASSERT_EQ(run.code, 0) << run.err;
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xmllint is not installed (Debian: libxml2-utils); the XML was not checked";
  }
  // Checks only that the file parses: --noout suppresses the printed tree, and the exit code is
  // not 0 on a syntax error.
  EXPECT_EQ(std::system("xmllint --noout q/quiz.xml"), 0);
}

}  // namespace
