#include "driver/design_dialogs.h"

#include <span>
#include <string>

#include "driver/program_state.h"
#include "model/design_rules.h"
#include "model/factor_names.h"
#include "model/model_state.h"
#include "model/term_table.h"
#include "platform/console.h"
#include "screen/fields.h"
#include "screen/screen_header.h"
#include "settings/run_settings.h"
#include "units/umalloc.h"
#include "units/user_io.h"

namespace {

// Writes an error line at column 1 of the given screen row, blanking what an
// earlier, longer message left there. The line is never ended.
void ShowError(int row, const std::string& text) {
  Con().GotoXY(1, row);
  std::string line = text;
  if (line.size() < 79) line.resize(79, ' ');
  Con().Write(line);
}

// Blanks the error row once a value is accepted, so that no message stands
// beside a value it no longer concerns; the cursor stays after the value.
void ClearError(int row, bool& shown) {
  if (!shown) return;
  const int col = Con().WhereX();
  const int at = Con().WhereY();
  BlankField(0, row - 1, 79);
  Con().GotoXY(col, at);
  shown = false;
}

struct DesignField {
  char key;
  int16_t ModelState::*value;
  int row_offset;   ///< 0-based row below TopRow()
  DesignRule rule;  ///< the rule of this count alone, checked as it is typed
};

constexpr DesignField kDesignFields[] = {
    {'W', &ModelState::NumWithin, 3, DesignRule::kWithinNegative},
    {'B', &ModelState::NumBetween, 4, DesignRule::kBetweenNegative},
    {'S', &ModelState::SubjectsPerGroup, 5, DesignRule::kNoSubject},
};

// The dialogs' words for a broken design rule.
std::string RefusalText(const DesignCheck& check) {
  switch (check.rule) {
    case DesignRule::kNone:
      return {};
    case DesignRule::kWithinNegative:
      return "ERROR: The number of Within-Ss factors cannot be negative!";
    case DesignRule::kBetweenNegative:
      return "ERROR: The number of Between-Ss factors cannot be negative!";
    case DesignRule::kNoSubject:
      return "ERROR: There must be at least 1 subject per group!";
    case DesignRule::kTooManyTerms:
      return "ERROR: Too many factors: the model would have more than " +
             std::to_string(kMaxTerms) + " terms!";
    case DesignRule::kTooManyAtTwoLevels:
      return "ERROR: Too many observations (" + std::to_string(check.count) +
             " with 2 levels each); at most " + std::to_string(kMaxSize) + " fit!";
    case DesignRule::kLevelBelowTwo:
      return "ERROR: Factor must have at least 2 levels!";
    case DesignRule::kTooManyObservations:
      return "ERROR: Too many observations (" + std::to_string(check.count) + "); at most " +
             std::to_string(kMaxSize) + " fit!";
    case DesignRule::kTooManyLevels:  // never: the dialog holds one level per factor
    case DesignRule::kOneSubjectTooMany:
    case DesignRule::kModelTooLarge:
      return "ERROR: With 1 subject per group at most " + std::to_string(kMaxSize - 1) +
             " observations fit!";
  }
  return {};
}

// The rule the design of the model state breaks: the counts alone (every
// factor at 2 levels, the smallest model) before the levels are asked, the
// counts and every level after.
DesignCheck CheckModelDesign(bool with_levels) {
  Exercise& ex = TheExercise();
  const std::span<const int16_t> levels =
      with_levels ? std::span<const int16_t>(ex.model.Levels.Data() + 1,
                                             static_cast<size_t>(ex.model.NumFactors))
                  : std::span<const int16_t>();
  return CheckDesignRules(ex.model.NumWithin, ex.model.NumBetween, ex.model.SubjectsPerGroup,
                          levels);
}

}  // namespace

void DesignDialog() {
  Exercise& ex = TheExercise();
  ScreenHeader(TheExercise().run);
  Con().WriteLine("Design Specifications:");
  Con().LineEnd();
  Con().WriteLine("number of Within-Ss factors  = " + std::to_string(ex.model.NumWithin));
  Con().WriteLine("number of Between-Ss factors = " + std::to_string(ex.model.NumBetween));
  Con().WriteLine("number of Subjects per group = " + std::to_string(ex.model.SubjectsPerGroup));
  Con().LineEnd();
  Con().Write("Type W, B, or S, to change the corresponding number, or Ctrl-Q to proceed: ");
  const int error_row = TopRow() + 9;  // the row below the prompt
  const std::string keys = std::string("BWS") + ex.run.ExtraKeys;
  bool error_shown = false;
  for (;;) {
    BlankField(75, TopRow() + 7, 1);
    char answer = GetLegit("", keys);
    if (answer == ex.run.QuitKey) {
      const DesignCheck check = CheckModelDesign(false);
      if (check.rule == DesignRule::kNone) break;
      ShowError(error_row, RefusalText(check));
      error_shown = true;
      continue;
    }
    for (const auto& field : kDesignFields) {
      if (field.key != answer) continue;
      for (;;) {
        BlankField(31, TopRow() + field.row_offset, 7);
        ex.model.*(field.value) = ReadIntField("");
        const DesignCheck check = CheckModelDesign(false);
        if (check.rule != field.rule) break;
        ShowError(error_row, RefusalText(check));
        error_shown = true;
      }
      ClearError(error_row, error_shown);
    }
  }
  ex.model.NumFactors = static_cast<int16_t>(ex.model.NumBetween + ex.model.NumWithin);
}

void LevelsDialog(const std::vector<int16_t>* start_levels) {
  Exercise& ex = TheExercise();
  const int f = ex.model.NumFactors;
  ScreenHeader(TheExercise().run);
  Con().WriteLine("Levels Specifications:");
  Con().LineEnd();
  std::string letters;
  for (int i = 1; i <= f; ++i) letters += FactorLetter(i);
  if (!IntArAlloc(ex.model.Levels, f + 1)) OutOfRam();
  std::string prompt = "Type ";
  for (int i = 1; i <= f; ++i) {
    const char letter = FactorLetter(i);
    const bool preset = start_levels != nullptr && start_levels->size() == static_cast<size_t>(f);
    ex.model.Levels[i] = preset ? (*start_levels)[static_cast<size_t>(i - 1)] : int16_t{2};
    Con().WriteLine(std::string("Factor ") + letter + " " +
                    (i <= ex.model.NumWithin ? "(within) " : "(between)") +
                    ": Levels = " + std::to_string(ex.model.Levels[i]));
    if (i < f - 1) {
      prompt += letter;
      prompt += ", ";
    } else if (i == f - 1) {
      prompt += letter;
      if (f > 2) prompt += ",";
      prompt += " or ";
    } else {
      prompt += letter;
    }
  }
  Con().LineEnd();
  prompt += " to change number of factor levels, or Ctrl-Q to proceed: ";
  Con().Write(prompt);
  // With many factors the prompt runs onto a second row; the cursor waits
  // where it ended, and errors go on the row below it.
  const int wait_col = Con().WhereX();
  const int wait_row = Con().WhereY();
  const std::string keys = letters + ex.run.ExtraKeys;
  const int error_row = wait_row + 1;
  bool error_shown = false;
  for (;;) {
    BlankField(wait_col - 1, wait_row - 1, 1);
    char answer = GetLegit("", keys);
    if (answer == ex.run.QuitKey) break;
    const int i = FactorOfLetter(answer);
    for (;;) {
      BlankField(29, TopRow() + 2 + i, 7);
      const int16_t old_level = ex.model.Levels[i];
      ex.model.Levels[i] = ReadIntField("");
      const DesignCheck check = CheckModelDesign(true);
      if (check.rule == DesignRule::kNone) {
        ClearError(error_row, error_shown);
        break;
      }
      ShowError(error_row, RefusalText(check));
      error_shown = true;
      // A level below 2 is typed again; a level that makes the model too
      // large gives way to the one before it.
      if (check.rule != DesignRule::kLevelBelowTwo) ex.model.Levels[i] = old_level;
    }
  }
  // The progress line of the build goes on the row below the prompt, where an
  // error line may still stand.
  if (error_shown) {
    BlankField(0, error_row - 1, 79);
    BlankField(wait_col - 1, wait_row - 1, 1);
  }
  BuildModel(ex.model);
}
