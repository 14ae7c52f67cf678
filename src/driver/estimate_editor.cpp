#include "driver/estimate_editor.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/f_tests.h"
#include "data/student_params.h"
#include "driver/program_state.h"
#include "model/factor_names.h"
#include "model/model_state.h"
#include "platform/console.h"
#include "platform/text_dest.h"
#include "reports/cell_means.h"
#include "reports/exercise.h"
#include "screen/fields.h"
#include "screen/paging.h"
#include "screen/screen_header.h"
#include "screen/term_pages.h"
#include "settings/run_settings.h"
#include "units/number_format.h"
#include "units/random.h"
#include "units/session.h"
#include "units/umalloc.h"
#include "units/user_io.h"

namespace {
constexpr int kColMeanSquare = 16;
constexpr int kColFTest = 26;
constexpr int kColEstimates = 47;
constexpr int kPromptRow = 23;  // prompts of a term's entry, at column 1
constexpr int kPromptBlank = 20;

// The editor's place: the session's (units/session.h).
EstimateEditorState& Editor() { return TheSession().editor; }

int TermRow(int t) { return TopRow() + 6 + (t - Editor().first); }
int PagePromptRow() { return TopRow() + 10 + (Editor().last - Editor().first); }

const std::string& Name(int t) {
  Exercise& ex = TheExercise();
  return ex.model.TermName[static_cast<size_t>(t)];
}

constexpr int kMeanSquareWidth = kColFTest - kColMeanSquare;

// A mean square in the 10 columns of its cell: with one decimal when that
// fits, else as a whole number, else in exponent form. The F test follows at
// once, so a wider text would lose its last digits under it.
std::string MeanSquareText(double ms) {
  std::string text = FormatFixed(ms, 1);
  if (text.size() > kMeanSquareWidth) text = FormatFixed(ms, 0);
  if (text.size() > kMeanSquareWidth) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3e", ms);
    text = buf;
  }
  return PadLeft(text, kMeanSquareWidth);
}

// The mean square cell: 10 columns from column 16, in stored units. A term
// without parameters has no mean square and a blank cell.
void WriteMeanSquare(int t) {
  Exercise& ex = TheExercise();
  Con().GotoXY(kColMeanSquare, TermRow(t));
  const int df = ex.model.TermDf[t];
  Con().Write(df > 0 ? MeanSquareText(ex.model.TermSS[t] / df)
                     : std::string(kMeanSquareWidth, ' '));
}

// Collects what a report piece writes, to be placed on the screen.
class PieceText final : public TextDest {
 public:
  void Write(std::string_view text) override { text_ += text; }
  void LineEnd() override {}
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// The F test piece of term t: F, mark, a blank and the error-term name;
// nothing for a subject term.
std::string FTestText(int t) {
  Exercise& ex = TheExercise();
  PieceText piece;
  WriteFTest(piece, ex.model, t);
  return piece.Text();
}

// The text of the estimates cell: each value of a fixed term and a blank, or
// "random " for a subject term.
std::string EstimatesCellText(int t) {
  Exercise& ex = TheExercise();
  if (t > ex.model.NumFixedTerms) return "random ";
  std::string text;
  const int start = ex.model.TermStart[t];
  for (int j = start; j < start + ex.model.TermDf[t]; ++j) {
    text += std::to_string(ex.model.Estimates[j]) + " ";
  }
  return text;
}

// Marks an estimates cell that holds only the first values of its term.
constexpr std::string_view kMoreValues = "...";

// The estimates that fit `room` columns: all of them, or as many whole
// values as leave room for the mark that more follow.
std::string FittedEstimates(int t, size_t room) {
  std::string all = EstimatesCellText(t);
  if (all.size() <= room) return all;
  std::string text;
  size_t from = 0;
  for (;;) {
    const size_t end = all.find(' ', from);
    if (end == std::string::npos || end + 1 + kMoreValues.size() > room) break;
    text = all.substr(0, end + 1);
    from = end + 1;
  }
  return text + std::string(kMoreValues);
}

// Everything of row t from the F test cell at column 26 to the end of the
// row: the F test piece, whole (a wide F or an error-term name of 10 letters
// runs past column 46), then the estimates from column 47, or one blank
// after a longer piece, up to the end of the row; with estimates false the
// estimates cell is left blank. The row is filled to its end, so that
// nothing of an earlier, longer text stays, and no text ever runs onto the
// next row.
void WriteRowTail(int t, bool estimates) {
  std::string text = FTestText(t);
  const size_t before = static_cast<size_t>(kColEstimates - kColFTest);
  text.resize(std::max(before, text.size() + (text.size() >= before ? 1 : 0)), ' ');
  const size_t row_room = static_cast<size_t>(ScreenModel::kCols - kColFTest + 1);
  if (estimates && text.size() < row_room) text += FittedEstimates(t, row_room - text.size());
  text.resize(row_room, ' ');
  Con().GotoXY(kColFTest, TermRow(t));
  Con().Write(text);
}

// The column where the estimates cell of row t begins.
int EstimatesColumn(int t) {
  const size_t piece = FTestText(t).size();
  const size_t before = static_cast<size_t>(kColEstimates - kColFTest);
  return piece < before ? kColEstimates : kColFTest + static_cast<int>(piece) + 1;
}

void ShowEstimatesPage(int p) {
  Exercise& ex = TheExercise();
  if (p < 1 || p > Editor().num_pages) return;
  Editor().page = p;
  const TermPage terms = TermsOnPage(p, ex.model.NumTerms);
  Editor().first = terms.first;
  Editor().last = terms.last;
  // The sums of squares the page shows first: the F test of a term uses its
  // error term's, which may stand further down or on another page. Each
  // costs the size of one term's effect table; the data are not touched.
  for (int t = Editor().first; t <= Editor().last; ++t) {
    ComputeTermSS(ex.model, t);
    if (t <= ex.model.NumFixedTerms) ComputeTermSS(ex.model, ErrorTerm(ex.model, t));
  }
  ScreenHeader(TheExercise().run);
  Con().WriteLine(
      PageTitle("Specification of Terms in Linear Model:            ", p, Editor().num_pages));
  Con().LineEnd();
  Con().WriteLine(" Num   Source        MS       F       ET     Estimates");
  Con().WriteLine("----   ------    -------- -------    -----   ------------------------->");
  // "=", "C", "N", "P" and the digits of the terms on the page.
  Editor().keys = std::string("=CNP0123456789")
                      .substr(0, static_cast<size_t>(Editor().last - Editor().first + 5));
  for (int t = Editor().first; t <= Editor().last; ++t) {
    Con().GotoXY(1, TermRow(t));
    Con().SetColor(2);
    Con().Write("  " + std::string(1, static_cast<char>('0' + (t - Editor().first))));
    Con().SetColor(15);
    std::string name = Name(t);
    if (name.size() < 14) name.resize(14, ' ');
    Con().Write(":   " + name);
    WriteMeanSquare(t);
    WriteRowTail(t, true);
  }
  Con().GotoXY(1, PagePromptRow() - 2);
  WriteTermPagePrompt();
}

// Blanks the start of the prompt row; wider than 20 columns when the label
// and its value were wider.
void BlankPromptRow(size_t used) {
  BlankField(0, kPromptRow - 1, static_cast<int>(std::max<size_t>(kPromptBlank, used)));
}

// Random entry of a subject term: a Maximum from 0 to 32766, then each
// parameter drawn uniformly from -Maximum, -Maximum + 2, ..., Maximum.
// Escape leaves the entry (false) with nothing drawn.
bool EnterRandomEstimates(int t) {
  Exercise& ex = TheExercise();
  const std::string refusal = "Maximum must be from 0 to 32766; type another.";
  bool refused = false;
  int maximum = 0;
  for (;;) {
    BlankPromptRow(kPromptBlank);
    const std::optional<int16_t> typed = ReadIntFieldOrEscape("Maximum: ");
    if (!typed) {
      if (refused) BlankField(0, kPromptRow, static_cast<int>(refusal.size()));
      return false;
    }
    maximum = *typed;
    if (maximum >= 0 && maximum <= kMaxRandomMaximum) break;
    refused = true;
    Con().GotoXY(1, kPromptRow + 1);
    Con().Write(refusal);
  }
  if (refused) BlankField(0, kPromptRow, static_cast<int>(refusal.size()));
  const int start = ex.model.TermStart[t];
  for (int j = start; j < start + ex.model.TermDf[t]; ++j) {
    const int r = RandomInt(ex.random, static_cast<int16_t>(maximum + 1));
    ex.model.Estimates[j] = static_cast<int16_t>(2 * r - 2 - maximum);
  }
  return true;
}

// Typed entry, one value per parameter. Escape leaves the entry (false);
// the values typed before it are then given back by the caller.
bool EnterTypedEstimates(int t) {
  Exercise& ex = TheExercise();
  const int start = ex.model.TermStart[t];
  size_t used = kPromptBlank;
  for (int k = 0; k < ex.model.TermDf[t]; ++k) {
    BlankPromptRow(used);
    const std::string prompt = ParameterLabel(t, k) + ": ";
    used = prompt.size() + 7;  // the prompt, a 16-bit value and its blank
    const std::optional<int16_t> value = ReadIntFieldOrEscape(prompt);
    if (!value) {
      BlankPromptRow(used);
      return false;
    }
    ex.model.Estimates[start + k] = *value;
  }
  BlankPromptRow(used);
  return true;
}

// Sets the values of term t and brings its row up to date. Escape during
// the entry keeps every value of the term as it was before.
void EnterTermEstimates(int t) {
  Exercise& ex = TheExercise();
  const int row = TermRow(t);
  const int start = ex.model.TermStart[t];
  const std::vector<int16_t> before(&ex.model.Estimates[start],
                                    &ex.model.Estimates[start] + ex.model.TermDf[t]);
  // The estimates cell is cleared to the end of its row while the values
  // are typed.
  WriteRowTail(t, false);
  Con().GotoXY(EstimatesColumn(t), row);
  const bool entered =
      ex.model.TermDf[t] > Editor().typed[t] ? EnterRandomEstimates(t) : EnterTypedEstimates(t);
  if (!entered) std::copy(before.begin(), before.end(), &ex.model.Estimates[start]);
  BlankPromptRow(kPromptBlank);
  ComputeTermSS(ex.model, t);
  WriteMeanSquare(t);
  WriteRowTail(t, true);
  // Fixed terms may use a subject term as their error term; a wider or
  // narrower F moves their estimates, so the whole tail of each row is
  // written again.
  if (t > ex.model.NumFixedTerms) {
    for (int u = Editor().first; u <= Editor().last; ++u) {
      if (u != t) WriteRowTail(u, true);
    }
  }
}

// The cell means below the page, on a fresh page count, with the pause at
// once after them so that they can be read before the page comes back.
void ShowCellMeans() {
  Exercise& ex = TheExercise();
  Con().LineEnd();
  PageLines() = 0;
  WriteOnPagedScreen([&ex](TextDest& dest, bool paged) { WriteCellMeans(ex, dest, paged); });
  PageLines() = 25;
  CountLine();
}
}  // namespace

std::string ParameterLabel(int t, int index) {
  Exercise& ex = TheExercise();
  if (t == 1) return "u";
  // The letters come from the term's factors, not from its name, which is
  // cut to 10 letters in the largest designs. Fixed term t stands for the
  // factors whose bits are set in t - 1 (bit k - 1 for factor k); subject
  // term NumFixedTerms + c for the within factors of fixed term c, then the
  // subjects S (the between letters of its name only name the nesting).
  struct Letter {
    char letter;
    int limit;  // the factor's number of parameters
  };
  std::vector<Letter> letters;
  const int fixed = ex.model.NumFixedTerms;
  const bool subject = t > fixed;
  const auto mask = static_cast<uint32_t>(subject ? t - fixed - 1 : t - 1);
  for (int k = 1; k <= ex.model.NumFactors; ++k) {
    if ((mask & (uint32_t{1} << (k - 1))) == 0) continue;
    // The main effect of factor k is fixed term 1 + 2^(k - 1).
    const int main_effect = 1 + (1 << (k - 1));
    letters.push_back(
        {FactorLetter(k), std::max(1, static_cast<int>(ex.model.TermDf[main_effect]))});
  }
  if (subject) letters.push_back({'S', std::max(1, static_cast<int>(ex.model.TermDf[fixed + 1]))});
  // The index-th combination with the last letter fastest.
  std::vector<int> idx(letters.size(), 1);
  for (size_t i = letters.size(); i-- > 0;) {
    idx[i] = index % letters[i].limit + 1;
    index /= letters[i].limit;
  }
  std::string label;
  for (size_t i = 0; i < letters.size(); ++i) {
    label += letters[i].letter;
    label += static_cast<char>('0' + idx[i]);
  }
  return label;
}

void EstimateEditor() {
  Exercise& ex = TheExercise();
  const int terms = ex.model.NumTerms;
  if (!IntArAlloc(Editor().typed, terms)) OutOfRam();
  for (int t = 1; t <= terms; ++t) {
    Editor().typed[t] = t <= ex.model.NumFixedTerms ? ex.model.TermDf[t] : int16_t{1};
  }
  Editor().num_pages = TermPageCount(terms);
  Editor().page = 0;
  ShowEstimatesPage(1);
  const std::string quit(1, ex.run.QuitKey);
  for (;;) {
    Con().GotoXY(26, PagePromptRow());
    Con().Write(" ");
    Con().GotoXY(25, PagePromptRow());
    const char key = GetLegit("", Editor().keys + quit);
    if (key == ex.run.QuitKey) break;
    switch (key) {
      case 'P':
        ShowEstimatesPage(Editor().page - 1);
        break;
      case 'N':
        ShowEstimatesPage(Editor().page + 1);
        break;
      case 'C':
        ShowCellMeans();
        ShowEstimatesPage(Editor().page);
        break;
      case '=':
        break;
      default:
        if (key >= '0' && key <= '9') EnterTermEstimates(Editor().first + (key - '0'));
        break;
    }
  }
  IntArDealloc(Editor().typed, terms);
}
