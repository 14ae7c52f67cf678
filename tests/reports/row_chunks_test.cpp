// Rows formed ahead on other cores and written in order must reach every
// destination exactly as rows written straight there: a file (CR LF, its
// line count), a string, and a destination that takes its lines one by one.
#include "reports/row_chunks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/temp_files.h"
#include "platform/text_dest.h"

using test_files::ReadFile;
using test_files::TempDir;

namespace {

// Row r: a few lines of different lengths, the last of them written in
// pieces and sometimes left open, so that line ends, pieces and open lines
// all meet chunk boundaries.
void FormRows(TextDest& out, int from, int to) {
  for (int r = from; r <= to; ++r) {
    const std::string text(static_cast<size_t>(40 + r % 53), static_cast<char>('a' + r % 26));
    out.WriteLn(std::to_string(r) + ":" + text);
    out.Write(text.substr(0, 7));
    out.Write(std::to_string(r * 7));
    // Every seventh row leaves its line open for the next row to go on.
    if (r % 7 != 0) out.LineEnd();
    if (r % 5 == 0) out.LineEnd();  // an empty line
  }
}

// A destination that ends each line itself, as the paged screen does.
class LineByLine final : public TextDest {
 public:
  void Write(std::string_view text) override { text_.append(text); }
  void LineEnd() override {
    text_ += "|\n";
    ++lines_;
  }
  std::string text_;
  int lines_ = 0;
};

constexpr int kRows = 60000;  // about 6 MB: past the size written straight
constexpr size_t kRowBytes = 100;

}  // namespace

TEST(RowChunksTest, AStringGetsTheRowsAsIfWrittenStraight) {
  for (bool paged : {false, true}) {
    SCOPED_TRACE(paged ? "paged" : "not paged");
    StringDest straight, chunked;
    FormRows(straight, 1, kRows);
    WriteRowsInOrder(chunked, paged, 1, kRows, kRowBytes, FormRows);
    EXPECT_TRUE(chunked.Text() == straight.Text());
    EXPECT_EQ(chunked.Text().size(), straight.Text().size());
  }
}

TEST(RowChunksTest, ADestinationWithItsOwnLineEndsGetsEveryLine) {
  LineByLine straight, chunked;
  FormRows(straight, 1, kRows);
  WriteRowsInOrder(chunked, false, 1, kRows, kRowBytes, FormRows);
  EXPECT_EQ(chunked.lines_, straight.lines_);
  EXPECT_TRUE(chunked.text_ == straight.text_);
}

TEST(RowChunksTest, AFileGetsTheRowsAndCountsTheirLines) {
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  StringDest expected("\r\n");
  expected.Write("before");
  expected.LineEnd();
  FormRows(expected, 3, kRows);
  TextFile file;
  ASSERT_TRUE(file.Open("rows.txt", TextFile::Mode::kRewrite)) << file.Error();
  file.Write("before");
  file.LineEnd();
  WriteRowsInOrder(file, false, 3, kRows, kRowBytes, FormRows);
  const size_t lines = file.LinesWritten();
  ASSERT_TRUE(file.Close()) << file.Error();
  const std::string text = ReadFile("rows.txt");
  EXPECT_TRUE(text == expected.Text());
  size_t line_ends = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
    ++line_ends;
  }
  EXPECT_EQ(lines, line_ends);
}

TEST(RowChunksTest, FewOrNoRows) {
  for (int last : {0, 1, 2, 50}) {
    StringDest straight, chunked;
    FormRows(straight, 1, last);
    WriteRowsInOrder(chunked, false, 1, last, size_t{1} << 30, FormRows);
    EXPECT_EQ(chunked.Text(), straight.Text()) << last;
  }
}
