#include "driver/design_file_action.h"

#include <optional>
#include <string>
#include <vector>

#include "documents/design_file.h"
#include "driver/program_state.h"
#include "output/output_file.h"
#include "platform/console.h"
#include "platform/text_dest.h"
#include "reports/exercise.h"
#include "screen/paging.h"
#include "units/fitted_message.h"
#include "units/session.h"
#include "units/user_io_files.h"

namespace {

// The design file the run was opened on (driver state of the interactive
// program, main thread only).
std::optional<DesignSettings>& OpenedDesign() {
  static std::optional<DesignSettings> opened;
  return opened;
}

}  // namespace

void KeepOpenedDesign(const DesignSettings* design) {
  if (design == nullptr) {
    OpenedDesign().reset();
  } else {
    OpenedDesign() = *design;
  }
}

void SaveDesignFileAction() {
  Exercise& ex = TheExercise();
  std::string name;
  for (;;) {
    Con().Write("Name of design file: ");
    name = Con().ReadLine(255);
    // Replacing the open output file would truncate the reports it holds.
    if (!TheSession().output.file.IsSameFile(name)) break;
    Con().Write(MessageWithName("Cannot replace \"", name, "\": it is the open output file"));
    Con().LineEnd();
  }
  TextFile file;
  // A new-name question left: no file was opened, nothing is written, and
  // nothing is said to be saved.
  if (!CarefulRewrite(file, name, false)) return;
  std::vector<std::string> dropped;
  const DesignSettings written =
      OpenedDesign() ? WrittenBackSpec(ex, *OpenedDesign(), dropped) : CurrentDesignSpec(ex);
  WriteDesignFile(file, written);
  if (file.Close()) {
    for (const std::string& line : dropped) Con().WriteLine(line);
    // Counted, with the name's line and the last one, so that the menu
    // after them pauses before they would scroll away.
    if (!dropped.empty())
      PageLines() = static_cast<int16_t>(PageLines() + static_cast<int>(dropped.size()) + 2);
    if (written.targets.ChoosesDraw()) {
      // kestra make takes either a file's data set or its targets, so the
      // file's own command would be refused.
      Con().Write("Saved; for kestra make, take out [estimates] or [targets] and [scores]");
    } else {
      Con().Write(MessageWithName("Saved; make it again with: kestra make --design ", file.Name(),
                                  " --out DIR"));
    }
  } else {
    Con().Write(MessageWithName("Writing file \"", file.Name(), "\" failed: " + file.Error()));
  }
  Con().LineEnd();
}
