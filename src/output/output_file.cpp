#include "output/output_file.h"

#include <optional>
#include <string>

#include "output/settings_screen.h"
#include "platform/console.h"
#include "units/fitted_message.h"
#include "units/unotepad.h"
#include "units/user_io_files.h"

TextFile OutputFile;

namespace {
// A write failure is reported once while the file stays open.
bool failure_reported = false;

// The file's error text is set only by a failure once it is open.
bool WriteFailed() { return !OutputFile.Error().empty(); }
}  // namespace

bool OpenOutputFile() {
  Con().LineEnd();
  Con().LineEnd();
  const std::optional<std::string> name = AskFileName("Name of output file: ");
  if (!name || !CarefulRewrite(OutputFile, *name)) {
    ShowOutputSettings();
    return false;
  }
  failure_reported = false;
  NewNotes();
  WriteNotes(OutputFile, ' ');
  // A failure here is reported by the next flush: the settings screen drawn
  // now would wipe a message at once.
  OutputFile.Flush();
  ShowOutputSettings();
  return true;
}

void FlushOutputFile() {
  if (!OutputFile.IsOpen()) return;
  OutputFile.Flush();
  if (WriteFailed() && !failure_reported) {
    failure_reported = true;
    Con().WriteLine(MessageWithName("Cannot write output file \"", OutputFile.Name(),
                                    "\": " + OutputFile.Error()));
  }
}

void CloseOutputFile() {
  if (!OutputFile.IsOpen()) return;
  if (!OutputFile.Close()) {
    Con().WriteLine(MessageWithName("Output file \"", OutputFile.Name(),
                                    "\" is incomplete: " + OutputFile.Error()));
  }
  failure_reported = false;
}

void InitOutputFile() { CloseOutputFileAtExit(); }

void CloseOutputFileAtExit() {
  if (OutputFile.IsOpen()) OutputFile.Close();
  failure_reported = false;
}
