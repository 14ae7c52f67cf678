#include "driver/design_dialogs.h"

#include <string>

#include "model/model_state.h"
#include "model/term_table.h"
#include "platform/console.h"
#include "screen/fields.h"
#include "screen/screen_header.h"
#include "settings/run_settings.h"
#include "units/umalloc.h"
#include "units/user_io.h"

namespace {

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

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
  int row_offset;  ///< 0-based row below TopRow
  int16_t minimum;
  const char* refusal;
};

constexpr DesignField kDesignFields[] = {
    {'W', &ModelState::NumWithin, 3, 0,
     "ERROR: The number of Within-Ss factors cannot be negative!"},
    {'B', &ModelState::NumBetween, 4, 0,
     "ERROR: The number of Between-Ss factors cannot be negative!"},
    {'S', &ModelState::SubjectsPerGroup, 5, 1,
     "ERROR: There must be at least 1 subject per group!"},
};

// Why the model cannot hold the counts of the design dialog, or empty when it
// can. The smallest model has every factor at 2 levels.
std::string CountsRefusal() {
  const int64_t within = Model.NumWithin;
  const int64_t between = Model.NumBetween;
  if (TermCount(Model.NumWithin, Model.NumBetween) > kMaxTerms) {
    return "ERROR: Too many factors: the model would have more than " + std::to_string(kMaxTerms) +
           " terms!";
  }
  const int64_t smallest = (int64_t{1} << (within + between)) * Model.SubjectsPerGroup;
  if (smallest > kMaxSize) {
    return "ERROR: Too many observations (" + std::to_string(smallest) +
           " with 2 levels each); at most " + std::to_string(kMaxSize) + " fit!";
  }
  return {};
}

}  // namespace

void DesignDialog() {
  ScreenHeader();
  Con().WriteLine("Design Specifications:");
  Con().LineEnd();
  Con().WriteLine("number of Within-Ss factors  = " + std::to_string(Model.NumWithin));
  Con().WriteLine("number of Between-Ss factors = " + std::to_string(Model.NumBetween));
  Con().WriteLine("number of Subjects per group = " + std::to_string(Model.SubjectsPerGroup));
  Con().LineEnd();
  Con().Write("Type W, B, or S, to change the corresponding number, or Ctrl-Q to proceed: ");
  const int error_row = TopRow + 9;  // the row below the prompt
  const std::string keys = std::string("BWS") + Run.ExtraKeys;
  bool error_shown = false;
  for (;;) {
    BlankField(75, TopRow + 7, 1);
    char answer = GetLegit("", keys);
    if (answer == Run.QuitKey) {
      std::string refusal = CountsRefusal();
      if (refusal.empty()) break;
      ShowError(error_row, refusal);
      error_shown = true;
      continue;
    }
    for (const auto& field : kDesignFields) {
      if (field.key != answer) continue;
      for (;;) {
        BlankField(31, TopRow + field.row_offset, 7);
        int16_t value = ReadIntField("");
        Model.*(field.value) = value;
        if (value >= field.minimum) break;
        ShowError(error_row, field.refusal);
        error_shown = true;
      }
      ClearError(error_row, error_shown);
    }
  }
  Model.NumFactors = static_cast<int16_t>(Model.NumBetween + Model.NumWithin);
}

void LevelsDialog(const std::vector<int16_t>* start_levels) {
  const int f = Model.NumFactors;
  ScreenHeader();
  Con().WriteLine("Levels Specifications:");
  Con().LineEnd();
  const std::string letters(kLetters, static_cast<size_t>(f));
  if (!IntArAlloc(Model.Levels, f + 1)) OutOfRam();
  std::string prompt = "Type ";
  for (int i = 1; i <= f; ++i) {
    const char letter = kLetters[i - 1];
    const bool preset = start_levels != nullptr && start_levels->size() == static_cast<size_t>(f);
    Model.Levels[i] = preset ? (*start_levels)[static_cast<size_t>(i - 1)] : int16_t{2};
    Con().WriteLine(std::string("Factor ") + letter + " " +
                    (i <= Model.NumWithin ? "(within) " : "(between)") +
                    ": Levels = " + std::to_string(Model.Levels[i]));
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
  const std::string keys = letters + Run.ExtraKeys;
  const int error_row = wait_row + 1;
  bool error_shown = false;
  for (;;) {
    BlankField(wait_col - 1, wait_row - 1, 1);
    char answer = GetLegit("", keys);
    if (answer == Run.QuitKey) break;
    const int i = answer - 64;
    for (;;) {
      BlankField(29, TopRow + 2 + i, 7);
      const int16_t old_level = Model.Levels[i];
      Model.Levels[i] = ReadIntField("");
      if (Model.Levels[i] < 2) {
        ShowError(error_row, "ERROR: Factor must have at least 2 levels!");
        error_shown = true;
        continue;
      }
      const int64_t n = ObservationCount(Model.NumWithin, Model.NumBetween, Model.SubjectsPerGroup,
                                         Model.Levels.Data());
      if (n > kMaxSize) {
        ShowError(error_row, "ERROR: Too many observations (" + std::to_string(n) + "); at most " +
                                 std::to_string(kMaxSize) + " fit!");
        Model.Levels[i] = old_level;
        error_shown = true;
        continue;
      }
      // Whatever else the model build would refuse (with one subject per
      // group the column after the last must still be a 16-bit number).
      if (DesignRefusal(Model.NumWithin, Model.NumBetween, Model.SubjectsPerGroup,
                        Model.Levels.Data()) != nullptr) {
        ShowError(error_row, "ERROR: With 1 subject per group at most " +
                                 std::to_string(kMaxSize - 1) + " observations fit!");
        Model.Levels[i] = old_level;
        error_shown = true;
        continue;
      }
      ClearError(error_row, error_shown);
      break;
    }
  }
  // The progress line of the build goes on the row below the prompt, where an
  // error line may still stand.
  if (error_shown) {
    BlankField(0, error_row - 1, 79);
    BlankField(wait_col - 1, wait_row - 1, 1);
  }
  BuildModel();
}
