// The text file gathers its text in a buffer of its own (growing for long
// files) and hands it over in large pieces: the file must hold exactly what
// was written, in order, with CR LF line ends, at a flush and at the close.
#include "platform/text_dest.h"

#include <gtest/gtest.h>

#include <string>

#include "output/temp_files.h"

using test_files::ReadFile;
using test_files::TempDir;

TEST(TextFileTest, PiecesOfEverySizeArriveWholeAndInOrder) {
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  TextFile file;
  ASSERT_TRUE(file.Open("long.txt", TextFile::Mode::kRewrite)) << file.Error();
  std::string expected;
  // Short pieces past several buffer sizes, pieces larger than the buffer,
  // and a flush in between that must put everything so far in the file.
  for (int i = 0; i < 200000; ++i) {
    const std::string piece(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26));
    file.Write(piece);
    expected += piece;
    if (i % 7 == 0) {
      file.LineEnd();
      expected += "\r\n";
    }
    if (i % 11 == 0) {  // a whole line at once
      file.WriteLn(piece);
      expected += piece + "\r\n";
    }
    if (i == 150000) {
      file.Flush();
      EXPECT_EQ(ReadFile("long.txt"), expected);
    }
  }
  for (size_t size : {size_t{1} << 16, (size_t{1} << 22) + 5, size_t{3}, size_t{9} << 20,
                      (size_t{1} << 22) - 2, (size_t{1} << 22) - 1, size_t{0}}) {
    const std::string piece(size, 'z');
    file.Write(piece);
    expected += piece;
    file.LineEnd();
    expected += "\r\n";
    file.WriteLn(piece);
    expected += piece + "\r\n";
  }
  EXPECT_TRUE(file.Close()) << file.Error();
  EXPECT_EQ(ReadFile("long.txt"), expected);
  EXPECT_EQ(file.LinesWritten(), 200000u / 7 + 1 + 200000u / 11 + 1 + 7 * 2);

  // The file object used again: a new file, the old buffer reused.
  ASSERT_TRUE(file.Open("short.txt", TextFile::Mode::kRewrite));
  file.WriteLn("one");
  file.Write("two");
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(ReadFile("short.txt"), "one\r\ntwo");
  ASSERT_TRUE(file.Open("short.txt", TextFile::Mode::kAppend));
  file.WriteLn("");
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(ReadFile("short.txt"), "one\r\ntwo\r\n");
}

TEST(TextFileTest, AFailedWriteIsToldByTheFlushAndTheClose) {
  TextFile file;
  ASSERT_TRUE(file.Open("/dev/full", TextFile::Mode::kRewrite)) << file.Error();
  file.WriteLn("lost");
  EXPECT_TRUE(file.Error().empty()) << "nothing handed over yet";
  file.Flush();
  EXPECT_FALSE(file.Error().empty());
  const std::string error = file.Error();
  file.Write(std::string(size_t{1} << 20, 'x'));
  EXPECT_FALSE(file.Close());
  EXPECT_EQ(file.Error(), error) << "the first failure is the one told";
}
