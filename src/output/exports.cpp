#include "output/exports.h"

#include <cstdint>
#include <optional>
#include <string>

#include "data/data_set.h"
#include "model/model_state.h"
#include "output/output_file.h"
#include "platform/console.h"
#include "platform/text_dest.h"
#include "screen/menu_message.h"
#include "settings/run_settings.h"
#include "units/fitted_message.h"
#include "units/session.h"
#include "units/unotepad.h"
#include "units/user_io_files.h"

namespace {
// Asks with the prompt until a file of the typed name can be created; a name
// that cannot (an empty one, a missing folder, no permission) is answered with
// the reason in one line and the prompt comes again. So is the name of the
// open output file: replacing it would truncate the reports it holds under
// the file's own writes.
// Escape or an empty name leaves the question: false, and nothing is made.
bool CreateExportFile(TextFile& file, const char* prompt) {
  for (;;) {
    const std::optional<std::string> typed = AskFileName(prompt);
    if (!typed) return false;
    const std::string& name = *typed;
    if (TheSession().output.file.IsSameFile(name)) {
      Con().WriteLine(
          MessageWithName("Cannot create file \"", name, "\": it is the open output file"));
      continue;
    }
    if (file.Open(name, TextFile::Mode::kRewrite)) return true;
    Con().WriteLine(MessageWithName("Cannot create file \"", name, "\": " + file.Error()));
  }
}

void ProgressDot(int32_t obs) {
  if (obs % 50 == 0) Con().Write(".");
}

// Closes the file and ends the progress line; a failed write is reported in
// one line, so that a short file is never taken for a whole one. A whole file
// is told on the menu's message row.
void FinishExport(TextFile& file) {
  const bool ok = file.Close();
  Con().LineEnd();
  if (!ok) {
    Con().WriteLine(MessageWithName("Writing file \"", file.Name(), "\" failed: " + file.Error()));
    return;
  }
  SetMenuMessage(SavedFileMessage(file));
}
}  // namespace

void WriteAnalysisInputFile(const ModelState& model) {
  TextFile file;
  if (!CreateExportFile(file, "Name of WYR input file: ")) return;
  NewNotes();
  WriteNotes(file, ' ');
  Con().Write("Writing file ...");
  file.WriteLn(" " + std::to_string(model.NumGroups) + " " + std::to_string(model.WithinCells) +
               " 1");
  for (int32_t obs = 1; obs <= model.NumObs; ++obs) {
    file.WriteLn(" " + std::to_string(DataScore(model, obs)));
    ProgressDot(obs);
  }
  FinishExport(file);
}

void WriteTabDelimitedFile(const ModelState& model, const RunSettings& run) {
  TextFile file;
  if (!CreateExportFile(file, "Name of tab-delimited data file: ")) return;
  Con().Write("Writing file ...");
  const char tab = run.TabChar;
  for (int32_t obs = 1; obs <= model.NumObs; ++obs) {
    file.Write(std::to_string(DataScore(model, obs)));
    if (obs % model.WithinCells == 0) {
      file.LineEnd();
    } else {
      file.Write(std::string_view(&tab, 1));
    }
    ProgressDot(obs);
  }
  FinishExport(file);
}
