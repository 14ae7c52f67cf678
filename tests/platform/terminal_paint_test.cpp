// The frame painter, checked by playing its bytes into a small terminal
// emulator that behaves as xterm does (deferred wrap, clamped positions are
// reported as faults) and comparing the emulated screen with the model.
#include "platform/terminal_paint.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

// A terminal of 80 x 25 that understands what a frame may contain: cursor
// positions, colours, clearing, cursor visibility. Anything else, a position
// outside the screen, a raw control byte, or text that relies on the wrap
// after the last column is recorded as a fault.
class Emulator {
 public:
  Emulator() { Clear(); }

  void Play(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b) {
        i = Escape(bytes, i);
        continue;
      }
      if (b < 0x20 || b > 0x7e) {
        faults.push_back("raw byte " + std::to_string(b));
        ++i;
        continue;
      }
      Put(static_cast<char>(b));
      ++i;
    }
  }

  char Ch(int c, int r) const { return cells_[Index(c, r)].ch; }
  int Fg(int c, int r) const { return cells_[Index(c, r)].fg; }
  int col = 1, row = 1;
  bool cursor_visible = true;
  std::vector<std::string> faults;

 private:
  struct Cell {
    char ch;
    int fg;
  };
  static size_t Index(int col, int row) { return static_cast<size_t>((row - 1) * 80 + (col - 1)); }

  void Clear() {
    for (auto& c : cells_) c = Cell{' ', fg_};
  }

  void Put(char c) {
    if (pending_wrap_) {
      faults.push_back("text relies on the terminal's wrap at row " + std::to_string(row));
      pending_wrap_ = false;
      col = 1;
      if (row < 25) ++row;
    }
    cells_[Index(col, row)] = Cell{c, fg_};
    if (col < 80) {
      ++col;
    } else {
      pending_wrap_ = true;
    }
  }

  size_t Escape(const std::string& s, size_t i) {
    if (i + 1 >= s.size() || s[i + 1] != '[') {
      faults.push_back("escape without [");
      return i + 1;
    }
    size_t j = i + 2;
    std::string params;
    while (j < s.size() && static_cast<unsigned char>(s[j]) >= 0x20 &&
           static_cast<unsigned char>(s[j]) <= 0x3f) {
      params += s[j++];
    }
    if (j >= s.size()) {
      faults.push_back("unfinished escape");
      return j;
    }
    char final_byte = s[j];
    std::vector<int> nums;
    bool priv = !params.empty() && params[0] == '?';
    std::string digits = priv ? params.substr(1) : params;
    int n = -1;
    for (char c : digits + ";") {
      if (c == ';') {
        nums.push_back(n);
        n = -1;
      } else {
        n = (n < 0 ? 0 : n * 10) + (c - '0');
      }
    }
    switch (final_byte) {
      case 'H': {
        int r = nums.size() > 0 && nums[0] > 0 ? nums[0] : 1;
        int c = nums.size() > 1 && nums[1] > 0 ? nums[1] : 1;
        if (r > 25 || c > 80) faults.push_back("position out of range");
        row = std::min(r, 25);
        col = std::min(c, 80);
        pending_wrap_ = false;
        break;
      }
      case 'm':
        for (int v : nums) {
          if (v <= 0)
            fg_ = 37;
          else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97))
            fg_ = v;
          else if (v == 40) {
          } else
            faults.push_back("unexpected SGR " + std::to_string(v));
        }
        break;
      case 'J':
        if (nums.empty() || nums[0] != 2) faults.push_back("partial clear");
        Clear();
        break;
      case 'h':
      case 'l':
        if (priv && !nums.empty() && nums[0] == 25)
          cursor_visible = final_byte == 'h';
        else
          faults.push_back("unexpected mode " + params);
        break;
      default:
        faults.push_back(std::string("unexpected final ") + final_byte);
    }
    return j + 1;
  }

  std::array<Cell, 80 * 25> cells_{};
  int fg_ = 37;
  bool pending_wrap_ = false;
};

// The emulator shows exactly the model: every cell's character and colour,
// and the cursor where the model has it.
void ExpectShows(const Emulator& e, const ScreenModel& m) {
  EXPECT_TRUE(e.faults.empty()) << e.faults.front();
  int wrong = 0;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const ScreenCell& cell = m.At(c, r);
      if (e.Ch(c, r) != PaintedChar(cell.ch) || e.Fg(c, r) != AnsiForeground(cell.color)) {
        if (++wrong <= 5) ADD_FAILURE() << "cell " << c << "," << r;
      }
    }
  }
  EXPECT_EQ(e.col, m.WhereX());
  EXPECT_EQ(e.row, m.WhereY());
  EXPECT_TRUE(e.cursor_visible);
}

TEST(TerminalPaintTest, ColoursSwapRedAndBlue) {
  const int expected[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(AnsiForeground(c), expected[c]) << "DOS colour " << c;
}

TEST(TerminalPaintTest, ControlAndHighBytesArePaintedAsQuestionMarks) {
  for (int b = 0; b < 256; ++b) {
    char c = static_cast<char>(b);
    EXPECT_EQ(PaintedChar(c), (b >= 32 && b <= 126) ? c : '?') << b;
  }
}

TEST(TerminalPaintTest, FirstFrameShowsTheWholeModel) {
  ScreenModel m;
  m.SetColor(11);
  m.Write("Kestra: banner");
  m.LineEnd();
  m.SetColor(14);
  m.Write(std::string(80, '#'));  // a full row: the model has wrapped already
  m.SetColor(15);
  m.Write("after the full row \x1b[31m\x01\x7f\xff");
  m.GotoXY(80, 25);
  m.Write("Z");  // scrolls
  m.GotoXY(33, 7);
  ScreenPainter p;
  std::string frame;
  p.Paint(m, frame);
  Emulator e;
  e.Play(frame);
  ExpectShows(e, m);
  EXPECT_EQ(frame.find('\n'), std::string::npos);
}

TEST(TerminalPaintTest, LaterFramesPaintOnlyWhatChanged) {
  ScreenModel m;
  for (int r = 1; r <= 24; ++r) {
    m.Write("unchanged text on row " + std::to_string(r));
    m.LineEnd();
  }
  ScreenPainter p;
  Emulator e;
  std::string frame;
  p.Paint(m, frame);
  e.Play(frame);

  m.GotoXY(40, 12);
  m.SetColor(2);
  m.Write("NEW");
  frame.clear();
  p.Paint(m, frame);
  EXPECT_EQ(frame.find("unchanged"), std::string::npos);
  EXPECT_NE(frame.find("NEW"), std::string::npos);
  EXPECT_LT(frame.size(), 60u);
  e.Play(frame);
  ExpectShows(e, m);

  // Nothing changed: the frame only places the cursor.
  frame.clear();
  p.Paint(m, frame);
  EXPECT_EQ(frame, "\x1b[?25l\x1b[12;43H\x1b[?25h");
}

TEST(TerminalPaintTest, InvalidateRepaintsEverything) {
  ScreenModel m;
  m.Write("hello");
  ScreenPainter p;
  std::string frame;
  p.Paint(m, frame);
  Emulator e;
  e.Play(frame);
  e.Play("\x1b[2J");  // the terminal lost its contents (a resume, a resize)
  p.Invalidate();
  frame.clear();
  p.Paint(m, frame);
  e.Play(frame);
  ExpectShows(e, m);
}

TEST(TerminalPaintTest, RandomChangesAlwaysLeaveTheTerminalShowingTheModel) {
  std::mt19937 rng(12345);
  ScreenModel m;
  ScreenPainter p;
  Emulator e;
  for (int round = 0; round < 200; ++round) {
    int ops = static_cast<int>(rng() % 20);
    for (int k = 0; k < ops; ++k) {
      switch (rng() % 6) {
        case 0:
          m.GotoXY(static_cast<int>(rng() % 82), static_cast<int>(rng() % 27));
          break;
        case 1:
          m.SetColor(static_cast<int>(rng() % 16));
          break;
        case 2:
          m.LineEnd();
          break;
        case 3:
          m.Write(std::string(rng() % 100, static_cast<char>('a' + rng() % 26)));
          break;
        case 4:
          m.Write(std::string(1, static_cast<char>(rng() % 256)));
          break;
        case 5:
          if (rng() % 20 == 0) m.Clear();
          break;
      }
    }
    if (round % 50 == 49) p.Invalidate();
    std::string frame;
    p.Paint(m, frame);
    e.Play(frame);
    ExpectShows(e, m);
    if (HasFailure()) {
      ADD_FAILURE() << "round " << round;
      return;
    }
  }
}

TEST(TerminalPaintTest, KeptScreenIsTheRowsUpToTheLastNonBlankOne) {
  ScreenModel m;
  EXPECT_EQ(KeptScreenText(m), "");
  m.LineEnd();
  m.LineEnd();
  m.Write("Kestra terminated normally.   ");
  m.LineEnd();
  m.Write("  \x07");  // BEL is dropped by the model, so this row stays blank
  m.GotoXY(5, 4);
  m.Write("\x01");
  EXPECT_EQ(KeptScreenText(m), "\r\n\r\nKestra terminated normally.\r\n    ?\r\n");
}

TEST(TerminalPaintTest, KeptScreenKeepsTheEmptyLinesEndedAfterTheText) {
  // The exit screen: two empty lines, the message, one empty line; the
  // cursor waits at the start of the row after it, which is the shell's.
  ScreenModel m;
  m.LineEnd();
  m.LineEnd();
  m.Write("Kestra terminated normally.");
  m.LineEnd();
  m.LineEnd();
  EXPECT_EQ(KeptScreenText(m), "\r\n\r\nKestra terminated normally.\r\n\r\n");
  // A cursor left after blanks keeps its row.
  m.Write("  ");
  EXPECT_EQ(KeptScreenText(m), "\r\n\r\nKestra terminated normally.\r\n\r\n\r\n");
}

}  // namespace
