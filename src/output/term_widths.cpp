/*
 * Lets the user page through the model's terms and set their column widths directly in the model.
 * The dialog loop reads a key, then either asks ShowWidthsPage for a neighbouring page or reads a
 * new width into the row already on screen. Both share the page number kept in the session, which
 * changes only when a valid page is drawn, so the loop can take its term range from it afresh on
 * each pass.
 */
#include "output/term_widths.h"

#include <algorithm>
#include <string>

#include "model/model_state.h"
#include "output/range_field.h"
#include "platform/console.h"
#include "screen/fields.h"
#include "screen/screen_header.h"
#include "screen/term_pages.h"
#include "settings/run_settings.h"
#include "units/number_format.h"
#include "units/session.h"
#include "units/user_io.h"

namespace {
// The page the dialog shows (the session's); kept between ShowWidthsPage and
// the key loop.
int16_t& CurrentPage() { return TheSession().term_widths_page; }

int NumPages(const ModelState& model) { return TermPageCount(model.NumTerms); }
int FirstTerm(const ModelState& model, int page) { return TermsOnPage(page, model.NumTerms).first; }
int LastTerm(const ModelState& model, int page) { return TermsOnPage(page, model.NumTerms).last; }

}  // namespace

void ShowWidthsPage(const ModelState& model, const RunSettings& run, int16_t page) {
  // The key loop relies on this return: P on page 1 asks for page 0, and the current page stays as
  // it was.
  if (page < 1 || page > NumPages(model)) return;
  ScreenHeader(run);
  CurrentPage() = page;
  Con().WriteLine(
      PageTitle("Specification of Widths of Model Terms:        ", page, NumPages(model)));
  Con().LineEnd();
  Con().WriteLine("Code   Source           FieldWidth");
  Con().WriteLine("----   ------           ----------");
  const int first = FirstTerm(model, page);
  for (int i = first; i <= LastTerm(model, page); ++i) {
    const auto t = static_cast<size_t>(i);
    Con().WriteLine("  " + std::string(1, static_cast<char>('0' + (i - first))) + ":   " +
                    PadRight(model.TermName[t], 18) +
                    PadLeft(std::to_string(model.TermWidth[i]), 6));
  }
  Con().LineEnd();
  WriteTermPagePrompt();
}

void TermWidthsDialog(ModelState& model, const RunSettings& run) {
  CurrentPage() = 1;
  ShowWidthsPage(model, run, 1);
  for (;;) {
    const int first = FirstTerm(model, CurrentPage());
    // One less than the number of terms on the page: for terms 21 to 24 it is 3, so the digits 0
    // to 3 are accepted and 2 picks term 23.
    const int span = LastTerm(model, CurrentPage()) - first;
    BlankField(25, TopRow() + span + 9, 1);
    std::string keys = "NP";
    for (int d = 0; d <= span; ++d) keys.push_back(static_cast<char>('0' + d));
    keys += run.ExtraKeys;
    const char key = GetLegit("", keys);
    if (key == run.QuitKey) return;
    if (key == 'P') {
      ShowWidthsPage(model, run, static_cast<int16_t>(CurrentPage() - 1));
    } else if (key == 'N') {
      ShowWidthsPage(model, run, static_cast<int16_t>(CurrentPage() + 1));
    } else if (key >= '0' && key <= '0' + span) {
      const int d = key - '0';
      // The refusal stands on the row below the last prompt line.
      model.TermWidth[first + d] =
          ReadFieldInRange(27, TopRow() + 5 + d, 10, 1, kMaxTermWidth, TopRow() + span + 11,
                           "A width must be from 1 to 253; type another.");
    }
  }
}
