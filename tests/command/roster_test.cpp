// Rosters: ids from the first field of each line, the lines skipped, and the
// errors that name the line.
#include "command/roster.h"

#include <gtest/gtest.h>

// ParseRoster returns true and fills ids in line order, or returns false and puts the reason in
// error. The seven lines of this text mix CRLF, LF and a last line with no end, and give four ids.
TEST(RosterTest, IdsAreTheFirstFieldOfEachStudentLine) {
  // The byte order mark stands directly before the '#', so it has to be dropped before the line is
  // tested for a comment; otherwise the first line would not begin with '#'. The third line is
  // empty and the fifth has blanks before its '#': both are skipped. Blanks before s102 are not
  // part of the id, and a tab ends an id as a comma does.
  const std::string text =
      "\xEF\xBB\xBF# id, name\r\n"
      "s101,Anna Berg,anna@example.org\r\n"
      "\r\n"
      "  s102\tBo Chen\r\n"
      "   # a comment after blanks\n"
      "m\xC3\xBCller.j\n"
      "last";
  std::vector<std::string> ids;
  std::string error;
  ASSERT_TRUE(ParseRoster(text, "class.csv", ids, error)) << error;
  EXPECT_EQ(ids, (std::vector<std::string>{"s101", "s102", "m\xC3\xBCller.j", "last"}));
}

TEST(RosterTest, BadLinesAreNamed) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"a\nb\nA,again\n",
       "r.csv:3: the id \"A\" is already on line 1 (ids must differ, also in "
       "more than case)"},
      {"ok\n../up,x\n", "r.csv:2: an id cannot begin with '.'"},
      {"ok\nAnn Berg,x\n",
       "r.csv:2: the id \"Ann Berg\" holds a blank (ids are letters, digits, '-', '_', '.', '+' "
       "and '@')"},
      {"a/b\n",
       "r.csv:1: the id \"a/b\" holds '/' (ids are letters, digits, '-', '_', '.', '+' "
       "and '@')"},
      {",name only\n", "r.csv:1: the id is empty"},
      {"-rf\n", "r.csv:1: an id cannot begin with '-'"},
      {"# nobody\n\n", "r.csv: the roster names no student"},
      {"\"quoted\",x\n",
       "r.csv:1: the id \"\"quoted\"\" holds '\"' (ids are letters, digits, "
       "'-', '_', '.', '+' and '@')"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> ids;
    std::string error;
    EXPECT_FALSE(ParseRoster(c.text, "r.csv", ids, error)) << c.text;
    // The whole message is compared here, so a change of wording in the parser must be made in
    // these cases too.
    EXPECT_EQ(error, c.error);
  }
  // IdRefusal returns the reason, or an empty string for an id it accepts. The two lengths pin the
  // limit from both sides: 64 passes, 65 does not.
  EXPECT_EQ(IdRefusal(std::string(65, 'a')), "the id is longer than 64 characters");
  EXPECT_EQ(IdRefusal(std::string(64, 'a')), "");
}

// The width is the number of digits in the count, but at least three: 3 gives 001, while 1200 has
// four digits and so starts at 0001. With one width for the whole list, sorting the ids as text
// keeps them in number order.
TEST(RosterTest, NumberedIdsHaveAtLeastThreeDigits) {
  EXPECT_EQ(NumberedIds(3), (std::vector<std::string>{"001", "002", "003"}));
  const auto many = NumberedIds(1200);
  EXPECT_EQ(many.front(), "0001");
  EXPECT_EQ(many.back(), "1200");
}

TEST(RosterTest, UnicodeIdsAreLettersDigitsAndMarksInComposedForm) {
  // Accepted: letters of any script, composed, and marks no letter composes.
  for (const char* id : {"Jos\xC3\xA9", "\xC5\x81ukasz", "Nguy\xE1\xBB\x85n",
                         "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E",
                         "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "x\xCC\x84", "\xEF\xBC\xA1"}) {
    // The last two ids are the edge cases: x with a macron has no single composed character, so
    // the mark may stay, and the full-width A is unchanged by NFC, so it is accepted here although
    // it counts as the same id as "A" within one roster.
    EXPECT_EQ(IdRefusal(id), "") << id;
  }
  struct Case {
    // A std::string, not a const char*, because the first case holds a zero byte: built with its
    // length 3 it keeps all of "a\0b", where a C string would end after the "a".
    std::string id;
    const char* error;
  };
  const std::string rule = " (ids are letters, digits, '-', '_', '.', '+' and '@')";
  // Messages show the id in three ways: control and invalid bytes as \x1B, characters that would
  // not be seen as <U+202E>, and visible ones as they are. Some literals are split because a hex
  // escape takes in every hex digit that follows: "\xAE" directly before "cd" would be read as one
  // escape. U+00BD decomposes to 1, U+2044, 2 and U+2474 to (1), so each is refused for the
  // character hidden in its compatibility form.
  const Case cases[] = {
      {std::string("a\0b", 3), "the id \"a\\x00b\" holds the control character 0x00"},
      {"a\x1b[31m", "the id \"a\\x1B[31m\" holds the control character 0x1B"},
      {"a\xFF", "the id \"a\\xFF\" is not valid UTF-8 (the byte 0xFF)"},
      {"\xC3", "the id \"\\xC3\" is not valid UTF-8 (the byte 0xC3)"},
      {"a\xED\xA0\x80",
       "the id \"a\\xED\\xA0\\x80\" is not valid UTF-8 (the byte 0xED)"},  // a surrogate
      {"a\xC2\x85z", "the id \"a<U+0085>z\" holds the character U+0085"},  // C1 control
      {"ab\xE2\x80\xAE"
       "cd",
       "the id \"ab<U+202E>cd\" holds the character U+202E"},  // bidi override
      {"a\xE2\x80\x8B"
       "b",
       "the id \"a<U+200B>b\" holds the character U+200B"},  // zero-width space
      {"a\xC2\xAD"
       "b",
       "the id \"a<U+00AD>b\" holds the character U+00AD"},                  // soft hyphen
      {"x\xE3\x85\xA4", "the id \"x<U+3164>\" holds the character U+3164"},  // Hangul filler
      {"a\xEF\xB8\x8F", "the id \"a<U+FE0F>\" holds the character U+FE0F"},  // variation selector
      {"a\xC2\xA0"
       "b",
       "the id \"a\xC2\xA0"
       "b\" holds a blank (U+00A0)"},
      {"a\xE3\x80\x80"
       "b",
       "the id \"a\xE3\x80\x80"
       "b\" holds a blank (U+3000)"},
      {"a\xEF\xBC\x8F"
       "b",
       "the id \"a\xEF\xBC\x8F"
       "b\" holds the character U+FF0F"},  // full-width /
      {"a\xE2\x81\x84"
       "b",
       "the id \"a\xE2\x81\x84"
       "b\" holds the character U+2044"},  // fraction slash
      {"a\xE2\x88\x95"
       "b",
       "the id \"a\xE2\x88\x95"
       "b\" holds the character U+2215"},  // division slash
      {"a\xEF\xBC\xBC"
       "b",
       "the id \"a\xEF\xBC\xBC"
       "b\" holds the character U+FF3C"},  // full-width backslash
      {"\xC2\xBD", "the id \"\xC2\xBD\" holds the character U+00BD (a form of \xE2\x81\x84)"},
      {"a\xE3\x80\xB3"
       "b",
       "the id \"a\xE3\x80\xB3"
       "b\" holds the character U+3033"},  // kana mark like /
      {"a\xCC\xB8"
       "b",
       "the id \"a\xCC\xB8"
       "b\" holds the character U+0338"},  // solidus overlay
      {"\xE2\x91\xB4", "the id \"\xE2\x91\xB4\" holds the character U+2474 (a form of '(')"},
      {"e\xCC\x81", "the id \"e\xCC\x81\" is not in the composed Unicode form NFC"},
  };
  for (const Case& c : cases) {
    const std::string why = IdRefusal(c.id);
    // rfind with position 0 can match only at the start, so this tests that the message begins
    // with the expected text; what follows, such as the rule about ids, is left open.
    EXPECT_EQ(why.rfind(c.error, 0), 0u) << why;
    // No control character of the id may reach the message raw. The cast is needed where char is
    // signed: the bytes of UTF-8 from 0x80 up would be negative there and fail the comparison.
    for (char ch : why) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << why;
  }
  // One message is compared to its end, since the loop above checks beginnings only and would not
  // notice a missing rule.
  EXPECT_EQ(IdRefusal("a\xE2\x80\xAE"
                      "b"),
            "the id \"a<U+202E>b\" holds the character U+202E" + rule);
  // Lengths count characters: 64 two-byte letters are an id, 65 are not.
  std::string e64;
  for (int k = 0; k < 64; ++k) e64 += "\xC3\xA9";
  // These 64 letters take 128 bytes, so a limit that counted bytes would refuse them.
  EXPECT_EQ(IdRefusal(e64), "");
  EXPECT_EQ(IdRefusal(e64 + "\xC3\xA9"), "the id is longer than 64 characters");
  std::string wide;  // 64 four-byte letters: 256 bytes
  for (int k = 0; k < 64; ++k) wide += "\xF0\xA0\x80\x80";
  // The count of characters is exactly at its limit, so only the byte limit can refuse this id: 64
  // times 4 is 256, one more than 255.
  EXPECT_EQ(IdRefusal(wide),
            "the id takes more than 255 bytes of UTF-8, more than a folder name may");
}

TEST(RosterTest, IdsThatDifferOnlyInCaseOrUnicodeFormAreOneId) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Ids are compared in a folded form, while messages quote them as written: the ligature in the
  // third case folds to "fi", so it meets "FIX" as "fix", and the sharp s folds to "ss", so it
  // meets "STRASSE". Where more than ASCII case differs, the message also quotes the earlier
  // spelling after "as"; for Ann and ann it does not.
  const Case cases[] = {
      {"\xC3\xA9\n\xC3\x89\n",
       "r.csv:2: the id \"\xC3\x89\" is already on line 1 as \"\xC3\xA9\" (ids must differ, also "
       "in "
       "more than case and Unicode form)"},
      {"A\n\xEF\xBC\xA1\n",
       "r.csv:2: the id \"\xEF\xBC\xA1\" is already on line 1 as \"A\" (ids must differ, also in "
       "more than case and Unicode form)"},
      {"\xEF\xAC\x81x\nFIX\n", "r.csv:2: the id \"FIX\" is already on line 1 as \"\xEF\xAC\x81x\""},
      {"stra\xC3\x9F"
       "e\nSTRASSE\n",
       "r.csv:2: the id \"STRASSE\" is already on line 1 as"},
      {"\xC7\x85\nD\xC5\xBE\n", "r.csv:2: the id \"D\xC5\xBE\" is already on line 1 as"},
      {"Ann\nann\n",
       "r.csv:2: the id \"ann\" is already on line 1 (ids must differ, also in more than case)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> ids;
    std::string error;
    EXPECT_FALSE(ParseRoster(c.text, "r.csv", ids, error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(RosterTest, AHeaderLineNeedsTheColumnOfIds) {
  struct Case {
    const char* text;
    const char* column;            ///< --id-column, or empty
    // This field also decides which outcome the loop expects, so an accepted case must list at
    // least one id.
    std::vector<std::string> ids;  ///< empty: refused
    const char* error;
  };
  const Case cases[] = {
      {"id,name\nanna,Anna Berg\n",
       "",
       {},
       "r.csv:1: the first line looks like a header (\"id,name\"); give --id-column NAME or "
       "NUMBER to say which column holds the ids, or begin the line with #"},
      {"\xEF\xBB\xBF"
       "First name,Last name,ID number\r\nAnna,Berg,s101\r\n",
       "",
       {},
       "r.csv:1: the first line looks like a header (\"First name,Last name,ID number\")"},
      {"Username;Email\nanna;a@x\n", "", {}, "r.csv:1: the first line looks like a header"},
      {"# exported\n\nStudent ID\tName\ns1\tAnna\n",
       "",
       {},
       "r.csv:3: the first line looks like a header"},
      {"First name,Last name,ID number,Email address\nAnna,Berg,s101,a@x\n\"Chen, "
       "Bo\",\"B\",s102,b@x\n",
       "ID number",
       {"s101", "s102"},
       ""},
      {"First name,Last name,ID number\nAnna,Berg,s101\n", "id_number", {"s101"}, ""},
      {"First name,Last name,ID number\nAnna,Berg,s101\n", "3", {"s101"}, ""},
      {"Anna,Berg,s101\nBo,Chen,s102\n", "3", {"s101", "s102"}, ""},
      {"Vorname;Nachname;Matrikelnummer\nAnna;Berg;4711\n", "Matrikelnummer", {"4711"}, ""},
      {"name\tid\nAnna Berg\tab1\n", "id", {"ab1"}, ""},
      {"id,name\nanna,Anna\n", "1", {"anna"}, ""},
      {"First,Last\nAnna,Berg\n",
       "email",
       {},
       "r.csv:1: the header line has no column \"email\" (its columns: First, Last)"},
      {"First,Id\nAnna\n", "Id", {}, "r.csv:2: the line has 1 column, no column 2 for the id"},
      {"First,Id\nAnna,\n", "Id", {}, "r.csv:2: the id is empty"},
      {"a\n", "0", {}, "--id-column: \"0\" is not a column (columns are numbered from 1)"},
      // A classic roster is as it was: the first field, quotes and all.
      {"anna\nbo,Bo \"B\" Chen\n", "", {"anna", "bo"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> ids;
    std::string error;
    const bool ok = ParseRoster(c.text, "r.csv", ids, error, c.column);
    EXPECT_EQ(ok, !c.ids.empty()) << c.text << error;
    if (ok) {
      EXPECT_EQ(ids, c.ids) << c.text;
    } else {
      // Only the beginning is compared, because several cases stop before the advice on
      // --id-column that ends the header message.
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
  }
}

// The name is the field after the id; a header line names its column; a
// name is put into NFC and refused where it holds what cannot be shown.
TEST(RosterTest, NamesFollowTheIdsOrComeFromTheHeadersNameColumns) {
  struct Case {
    const char* text;
    const char* id_column;
    std::vector<RosterStudent> students;
  };
  // The character that ended the id also ends the name: s2 is followed by a tab, so its name runs
  // to the next tab. Blanks around a quoted field are dropped, but the comma inside stays. An
  // empty first name leaves "Chen" without a leading blank. "Email,ID number" has no column for
  // names, so the name is empty rather than taken from a neighbouring column.
  const Case cases[] = {
      // The classic roster: up to the next delimiter of the id's kind; a
      // field in quotes may hold a comma; a line without name names nobody.
      {"s1,Anna Berg,anna@example.org\ns2\tBo Chen\tx,y\ns3\ns4, \"Berg, Anna\" \n",
       "",
       {{"s1", "Anna Berg"}, {"s2", "Bo Chen"}, {"s3", ""}, {"s4", "Berg, Anna"}}},
      // A decomposed accent is composed.
      {"s1,Mu\xCC\x88ller\n", "", {{"s1", "M\xC3\xBCller"}}},
      // A header: the whole name, or first and last name joined.
      {"ID number,Full name\ns1,Anna Berg\n", "ID number", {{"s1", "Anna Berg"}}},
      {"First name;Last name;ID number\nAnna;Berg;s1\n;Chen;s2\n",
       "ID number",
       {{"s1", "Anna Berg"}, {"s2", "Chen"}}},
      {"Email,ID number\na@x,s1\n", "2", {{"s1", ""}}},
      // A column number without a header: the column after the ids.
      {"x,s1,Anna Berg\n", "2", {{"s1", "Anna Berg"}}},
  };
  for (const Case& c : cases) {
    std::vector<RosterStudent> students;
    std::string error;
    ASSERT_TRUE(ParseRosterStudents(c.text, "r.csv", students, error, c.id_column))
        << c.text << error;
    // An ASSERT, because the loop below indexes both lists by the same k and must not run past the
    // shorter one.
    ASSERT_EQ(students.size(), c.students.size()) << c.text;
    for (size_t k = 0; k < students.size(); ++k) {
      EXPECT_EQ(students[k].id, c.students[k].id) << c.text;
      EXPECT_EQ(students[k].name, c.students[k].name) << c.text;
    }
  }
  // Names are held to a wider rule than ids, as punctuation, symbols and ordinary blanks are
  // allowed, but U+00A0 is still refused. The messages for invalid UTF-8 and for length do not
  // repeat the rule.
  const struct {
    const char* text;
    const char* error;
  } refused[] = {
      {"s1,Anna\x01\n",
       "r.csv:1: the name \"Anna\\x01\" holds the control character 0x01 (names are letters, "
       "digits, marks, punctuation, symbols and blanks)"},
      {"s1,Anna\xE2\x80\xAE"
       "Berg\n",
       "r.csv:1: the name \"Anna<U+202E>Berg\" holds the character U+202E (names are letters, "
       "digits, marks, punctuation, symbols and blanks)"},
      {"s1,Anna\xC2\xA0"
       "Berg\n",
       "r.csv:1: the name \"Anna\xC2\xA0"
       "Berg\" holds a blank (U+00A0) (names are letters, digits, marks, punctuation, symbols "
       "and blanks)"},
      {"s1,Anna\xFF\n", "r.csv:1: the name \"Anna\\xFF\" is not valid UTF-8 (the byte 0xFF)"},
      {"s1,AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n",
       "r.csv:1: the name is longer than 64 characters"},
  };
  for (const auto& c : refused) {
    std::vector<RosterStudent> students;
    std::string error;
    EXPECT_FALSE(ParseRosterStudents(c.text, "r.csv", students, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  // A roster refused after its first students gives none.
  {
    // The list starts with a leftover entry, so finding it empty afterwards shows that both the
    // old content and s1, read before the bad second line, are gone.
    std::vector<RosterStudent> students = {{"old", ""}};
    std::string error;
    EXPECT_FALSE(ParseRosterStudents("s1,Anna\ns2,Bo\x01\n", "r.csv", students, error));
    EXPECT_TRUE(students.empty());
  }
  // 64 letters of four bytes each (U+1D400): 256 bytes, more than a name may take.
  std::string wide = "s1,";
  // The name has exactly 64 characters, so the limit on characters does not refuse it first; the
  // "s1," in front is not part of the name.
  for (int k = 0; k < 64; ++k) wide += "\xF0\x9D\x90\x80";
  std::vector<RosterStudent> students;
  std::string error;
  EXPECT_FALSE(ParseRosterStudents(wide + "\n", "r.csv", students, error));
  EXPECT_EQ(error, "r.csv:1: the name takes more than 255 bytes of UTF-8");
}
