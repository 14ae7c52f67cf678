// CarefulRewrite and FileExists on real files in a private folder.
#include "units/user_io_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "output/temp_files.h"
#include "test_support.h"
#include "units/fitted_message.h"

class CarefulRewriteTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ASSERT_TRUE(dir.Ok());
  }
  // Runs CarefulRewrite with the keys, writes "new" to the file it opened and
  // closes it.
  void OpenAndWrite(const std::string& name, const std::string& keys) {
    Keys(keys);
    TextFile file;
    EXPECT_TRUE(CarefulRewrite(file, name));
    ASSERT_TRUE(file.IsOpen());
    file.Write("new");
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(console().KeysLeft(), 0u) << "keys left unread";
  }
  std::string P(const std::string& name) const { return dir.Path(name); }

  TempDir dir;
};

TEST_F(CarefulRewriteTest, FileExistsOnlyForReadableFiles) {
  WriteFile(P("a.txt"), "x");
  EXPECT_TRUE(FileExists(P("a.txt")));
  EXPECT_FALSE(FileExists(P("b.txt")));
  EXPECT_FALSE(FileExists(P("none/a.txt")));
  EXPECT_FALSE(FileExists(""));
}

TEST_F(CarefulRewriteTest, PrefixesAndMissingNamesOpenWithoutAQuestion) {
  struct Case {
    const char* label;
    std::string prefix;    // typed before the folder part of the name
    std::string file;      // file name in the folder, typed after the prefix
    std::string existing;  // its content before (empty: it does not exist)
    std::string expected;  // its content after
  };
  const Case cases[] = {
      {"new name is created", "", "n.txt", "", "new"},
      {"+ appends to an existing file", "+", "e.txt", "old", "oldnew"},
      {"+ creates a missing file", "+", "m.txt", "", "new"},
      {"! overwrites an existing file", "!", "e.txt", "old", "new"},
      {"+! appends (both flags)", "+!", "e.txt", "old", "oldnew"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir d;
    if (!c.existing.empty()) WriteFile(d.Path(c.file), c.existing);
    Keys("");
    TextFile file;
    CarefulRewrite(file, c.prefix + d.Path(c.file));
    ASSERT_TRUE(file.IsOpen());
    file.Write("new");
    file.Close();
    EXPECT_EQ(ReadFile(d.Path(c.file)), c.expected);
    EXPECT_EQ(console().Text(), std::string(24, '\n')) << "nothing is asked";
  }
}

TEST_F(CarefulRewriteTest, BangThenPlusOverwritesAFileWhoseNameBeginsWithPlus) {
  // "!+" sets only the overwrite flag; the "+" stays the first character of
  // the (relative) name. Run in the folder so that the name has no path.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(P(""));
  WriteFile("+e.txt", "old");
  WriteFile("e.txt", "keep");
  Keys("");
  TextFile file;
  CarefulRewrite(file, "!+e.txt");
  file.Write("new");
  file.Close();
  const std::string plus = ReadFile("+e.txt");
  const std::string plain = ReadFile("e.txt");
  std::filesystem::current_path(cwd);
  EXPECT_EQ(plus, "new");
  EXPECT_EQ(plain, "keep");
  EXPECT_EQ(Row(1), "");
}

TEST_F(CarefulRewriteTest, ExistingFileOverwriteOrAppend) {
  WriteFile(P("e.txt"), "old");
  OpenAndWrite(P("e.txt"), "xo");
  EXPECT_EQ(ReadFile(P("e.txt")), "new");
  EXPECT_EQ(Row(1), "File " + P("e.txt") + " already exists.");
  EXPECT_EQ(Row(2), "Overwrite it, Append to it, Respecify name, or Quit program : O");
  EXPECT_EQ(console().WhereY(), 3);

  OpenAndWrite(P("e.txt"), "a");  // lower case is taken
  EXPECT_EQ(ReadFile(P("e.txt")), "newnew");
  EXPECT_EQ(Row(2), "Overwrite it, Append to it, Respecify name, or Quit program : A");
}

TEST_F(CarefulRewriteTest, RespecifyAsksAgainForAnotherExistingName) {
  WriteFile(P("e1.txt"), "one");
  WriteFile(P("e2.txt"), "two");
  OpenAndWrite(P("e1.txt"), "r" + P("e2.txt") + "\rR" + P("+n.txt") + "\r");
  EXPECT_EQ(ReadFile(P("e1.txt")), "one");
  EXPECT_EQ(ReadFile(P("e2.txt")), "two");
  // The new name is taken as typed: "+" is part of it.
  EXPECT_EQ(ReadFile(P("+n.txt")), "new");
  EXPECT_EQ(Row(3), "Enter new output file name, including extension: " + P("e2.txt"));
  EXPECT_EQ(Row(4), "File " + P("e2.txt") + " already exists.");
  EXPECT_EQ(Row(6), "Enter new output file name, including extension: " + P("+n.txt"));
}

TEST_F(CarefulRewriteTest, QuitEndsTheProgramWithCodeZeroAndKeepsTheFile) {
  WriteFile(P("e.txt"), "old");
  Keys("q");
  TextFile file;
  ProgramEnd e = ExpectExit([&] { CarefulRewrite(file, P("e.txt")); });
  EXPECT_EQ(e.code, 0);
  EXPECT_TRUE(e.message.empty());
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(ReadFile(P("e.txt")), "old");
}

TEST_F(CarefulRewriteTest, UnopenableNamesGiveTheReasonAndAskAgain) {
  WriteFile(P("plain"), "x");
  struct Case {
    std::string name;
    std::string reason;
  };
  const Case cases[] = {
      {P("m/o"), "No such file or directory"},  // a folder that does not exist
      {P("plain/o"), "Not a directory"},        // a path below a regular file
      {"+" + P("m/o"), "No such file or directory"},
      {"", "no file name given"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string shown = c.name.empty() || c.name[0] != '+' ? c.name : c.name.substr(1);
    OpenAndWrite(c.name, P("ok.txt") + "\r");
    EXPECT_EQ(Row(1), "Cannot open file \"" + shown + "\": " + c.reason);
    EXPECT_EQ(Row(2), "Enter new output file name, including extension: " + P("ok.txt"));
    EXPECT_EQ(ReadFile(P("ok.txt")), "new");
    std::filesystem::remove(P("ok.txt"));
  }
}

TEST_F(CarefulRewriteTest, NameGivenAfterAFailureIsCheckedForExistence) {
  WriteFile(P("e.txt"), "old");
  // A second bad name fails again; an existing name then gets the question.
  OpenAndWrite(P("missing/x"), P("missing/y") + "\r" + P("e.txt") + "\ra");
  EXPECT_EQ(Row(3), "Cannot open file \"" + P("missing/y") + "\": No such file or directory");
  EXPECT_EQ(Row(5), "File " + P("e.txt") + " already exists.");
  EXPECT_EQ(ReadFile(P("e.txt")), "oldnew");
}

TEST_F(CarefulRewriteTest, AWholeDocumentIsNeverAppendedTo) {
  // No Append in the question (an 'a' is ignored), and "+" is part of the name.
  WriteFile(P("d.csv"), "old");
  Keys("ao");
  TextFile file;
  CarefulRewrite(file, P("d.csv"), false);
  ASSERT_TRUE(file.IsOpen());
  file.Write("new");
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(ReadFile(P("d.csv")), "new");
  EXPECT_EQ(Row(1), "File d.csv already exists.");
  EXPECT_EQ(Row(2), "Overwrite it, Respecify name, or Quit program : O");

  WriteFile(P("+d.csv"), "plus");
  Keys("o");
  CarefulRewrite(file, "+d.csv", false);
  file.Write("new");
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(ReadFile(P("+d.csv")), "new");
  EXPECT_EQ(ReadFile(P("d.csv")), "new");
}

TEST_F(CarefulRewriteTest, LeavingANewNameQuestionOpensNothing) {
  // Escape or an empty name where a new name is asked for, after R or after
  // a name that cannot be opened: false, no file is opened, the old file is
  // left alone and nothing is created.
  WriteFile(P("e.txt"), "old");
  struct Case {
    std::string name;
    std::string keys;
  };
  const std::string esc = "\x1b";
  const Case cases[] = {
      {P("e.txt"), "r\r"},    {P("e.txt"), "r" + esc}, {P("e.txt"), "rpart" + esc},
      {P("missing/x"), "\r"}, {P("missing/x"), esc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + c.keys);
    Keys(c.keys);
    TextFile file;
    EXPECT_FALSE(CarefulRewrite(file, c.name));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(console().KeysLeft(), 0u);
    EXPECT_EQ(ReadFile(P("e.txt")), "old");
  }
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    files.push_back(e.path().filename().string());
  }
  EXPECT_EQ(files, std::vector<std::string>{"e.txt"});
}

TEST_F(CarefulRewriteTest, FileNamesLongerThan255CharactersAreRefusedAndAskedAgain) {
  // 300 characters typed: refused with a message, never cut to a name that
  // was not typed; the prompt comes again and takes a good name.
  const std::string long_name(300, 'n');
  Keys(long_name + "\r" + "ok.txt\r");
  EXPECT_EQ(AskFileName("Enter output file name: "), "ok.txt");
  const std::string text = console().Text();
  EXPECT_NE(text.find("That name is longer than 255 characters; type a shorter one."),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Enter output file name: ok.txt"), std::string::npos) << text;
  // 255 characters are a name like any other.
  const std::string longest(255, 'm');
  Keys(longest + "\r");
  EXPECT_EQ(AskFileName("Name: "), longest);
}

// Files written together are told on one row, in their order, with their
// line counts while they fit and the names cut alike when they are long.
TEST_F(CarefulRewriteTest, FilesWrittenTogetherAreAllTold) {
  const auto write = [&](TextFile& file, const std::string& name, int lines) {
    ASSERT_TRUE(file.Open(name, TextFile::Mode::kRewrite)) << name;
    for (int i = 0; i < lines; ++i) file.LineEnd();
    ASSERT_TRUE(file.Close());
  };
  TextFile a, b, c;
  write(a, P("p.tex"), 40);
  write(b, P("k.tex"), 1);
  EXPECT_EQ(SavedFilesMessage({&a}), SavedFileMessage(a));
  EXPECT_EQ(SavedFilesMessage({&a, &b}), "Saved p.tex (40 lines) and k.tex (1 line).");
  write(c, P("kestra.sty"), 300);
  EXPECT_EQ(SavedFilesMessage({&a, &b, &c}),
            "Saved p.tex (40 lines), k.tex (1 line) and kestra.sty (300 lines).");
  EXPECT_EQ(SavedFilesMessage({}), "");

  // Names that fit whole only without their counts.
  const std::string name19 = std::string(13, 'n') + "-1.tex";
  write(a, P(name19), 40);
  write(b, P(std::string(13, 'n') + "-2.tex"), 2);
  write(c, P(std::string(13, 'n') + "-3.sty"), 3);
  EXPECT_EQ(SavedFilesMessage({&a, &b, &c}),
            "Saved " + name19 + ", nnnnnnnnnnnnn-2.tex and nnnnnnnnnnnnn-3.sty.");
  // Longer names are shortened alike, their ends kept.
  const std::string long_name = P(std::string(120, 'x') + "-");
  write(a, long_name + "1.tex", 40);
  write(b, long_name + "2.tex", 2);
  write(c, long_name + "3.sty", 3);
  const std::string text = SavedFilesMessage({&a, &b, &c});
  EXPECT_EQ(text.size(), kMessageWidth) << text;
  EXPECT_EQ(text.rfind("Saved xxx", 0), 0u) << text;
  for (const char* end : {"x-1.tex, ", "x-2.tex and ", "x-3.sty."}) {
    EXPECT_NE(text.find(end), std::string::npos) << text;
  }
  EXPECT_EQ(text.find("lines"), std::string::npos) << text;
}

TEST_F(CarefulRewriteTest, AFileNamedByTheProgramIsNamedInTheNewNameQuestion) {
  // After Respecify and after a name that cannot be opened.
  WriteFile(P("data-long.csv"), "old");
  Keys("r" + P("missing/d.csv") + "\r" + P("d.csv") + "\r");
  TextFile file;
  ASSERT_TRUE(CarefulRewrite(file, P("data-long.csv"), false, "data-long.csv"));
  EXPECT_EQ(file.Name(), P("d.csv"));
  file.Close();
  EXPECT_EQ(Row(3), "Enter new output file name for data-long.csv, including extension: " +
                        P("missing/d.csv"));
  EXPECT_EQ(Row(5), "Cannot open file \"" + P("missing/d.csv") + "\": No such file or directory");
  EXPECT_EQ(Row(6),
            "Enter new output file name for data-long.csv, including extension: " + P("d.csv"));
  EXPECT_EQ(ReadFile(P("data-long.csv")), "old");
}
