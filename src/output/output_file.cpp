#include "output/output_file.h"

#include <optional>
#include <string>

#include "output/settings_screen.h"
#include "platform/console.h"
#include "units/fitted_message.h"
#include "units/session.h"
#include "units/unotepad.h"
#include "units/user_io_files.h"

namespace {
TextFile& File() { return TheSession().output.file; }

// The file's error text is set only by a failure once it is open.
bool WriteFailed() { return !File().Error().empty(); }
}  // namespace

bool OpenOutputFile(const OutputSettings& out, const RunSettings& run) {
  Con().LineEnd();
  Con().LineEnd();
  const std::optional<std::string> name = AskFileName("Name of output file: ");
  if (!name || !CarefulRewrite(File(), *name)) {
    ShowOutputSettings(out, run);
    return false;
  }
  TheSession().output.failure_reported = false;
  NewNotes();
  WriteNotes(File(), ' ');
  // A failure here is reported by the next flush: the settings screen drawn
  // now would wipe a message at once.
  File().Flush();
  ShowOutputSettings(out, run);
  return true;
}

void FlushOutputFile() {
  if (!File().IsOpen()) return;
  File().Flush();
  if (WriteFailed() && !TheSession().output.failure_reported) {
    TheSession().output.failure_reported = true;
    Con().WriteLine(
        MessageWithName("Cannot write output file \"", File().Name(), "\": " + File().Error()));
  }
}

void CloseOutputFile() {
  if (!File().IsOpen()) return;
  if (!File().Close()) {
    Con().WriteLine(
        MessageWithName("Output file \"", File().Name(), "\" is incomplete: " + File().Error()));
  }
  TheSession().output.failure_reported = false;
}

void CloseOutputFileAtExit() {
  if (File().IsOpen()) File().Close();
  TheSession().output.failure_reported = false;
}
