#include "driver/export_action.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "documents/anova_csv.h"
#include "documents/csv_data.h"
#include "documents/r_script.h"
#include "documents/sav_file.h"
#include "output/output_file.h"
#include "platform/console.h"
#include "platform/text_dest.h"
#include "screen/menu_message.h"
#include "units/fitted_message.h"
#include "units/user_io.h"
#include "units/user_io_files.h"

namespace {

// The name of the open output file is refused: replacing it would truncate
// the reports it holds under the output file's own writes. Escape or an
// empty name leaves the question (nullopt), as at every file name.
std::optional<std::string> AskName(const char* prompt) {
  for (;;) {
    std::optional<std::string> name = AskFileName(prompt);
    if (!name || !OutputFile.IsSameFile(*name)) return name;
    Con().Write(MessageWithName("Cannot replace \"", *name, "\": it is the open output file"));
    Con().LineEnd();
  }
}

// Opens the file with the usual question before an existing file is
// replaced (never appended to: these are whole documents). False when the
// user left a name question: nothing is written then.
bool OpenDocument(TextFile& file, const std::optional<std::string>& name) {
  return name && CarefulRewrite(file, *name, false);
}

// Closes the file; true when every byte reached it, otherwise says why.
bool Finish(TextFile& file) {
  if (file.Close()) {
    SetMenuMessage(SavedFileMessage(file));
    return true;
  }
  Con().Write(MessageWithName("Writing file \"", file.Name(), "\" failed: " + file.Error()));
  Con().LineEnd();
  return false;
}

void WriteText(const char* prompt, void (*writer)(TextDest&)) {
  TextFile file;
  if (!OpenDocument(file, AskName(prompt))) return;
  Con().Write("Writing file ...");
  writer(file);
  Con().LineEnd();
  Finish(file);
}

void WriteSav() {
  TextFile file;
  if (!OpenDocument(file, AskName("Name of SPSS file: "))) return;
  Con().Write("Writing file ...");
  const std::string reason = WriteSavData(file);
  Con().LineEnd();
  if (!Finish(file)) return;
  if (!reason.empty()) {
    // A half-written file would not open: it is removed, and the reason told.
    std::remove(file.Name().c_str());
    Con().Write(reason);
    Con().LineEnd();
  }
}

// The script and, beside it, the long CSV that it reads.
void WriteScriptWithData() {
  TextFile script;
  if (!OpenDocument(script, AskName("Name of R script file: "))) return;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = fs::absolute(fs::path(script.Name()), ec).parent_path();
  Con().Write(MessageWithName("It reads its data from ", kLongCsvName, ", written beside it."));
  Con().LineEnd();
  TextFile data;
  const std::string data_name = (fs::path(script.Name()).parent_path() / kLongCsvName).string();
  const std::optional<std::string> data_choice = OutputFile.IsSameFile(data_name)
                                                     ? AskName("Name of long CSV file: ")
                                                     : std::optional<std::string>(data_name);
  if (!OpenDocument(data, data_choice)) {
    // Without its data the script is of no use: it is not left behind.
    script.Close();
    std::remove(script.Name().c_str());
    return;
  }
  // The data file as the script finds it from its own folder (the user may
  // have respecified its name).
  const fs::path data_path = fs::absolute(fs::path(data.Name()), ec);
  fs::path relative = data_path.lexically_relative(folder);
  if (relative.empty()) relative = data_path;
  Con().Write("Writing files ...");
  WriteLongCsv(data);
  WriteAnovaScript(script, relative.generic_string());
  Con().LineEnd();
  Finish(data);
  Finish(script);
}

}  // namespace

void ExportDataAction() {
  // Escape at the format question goes back to the menu.
  const char escape = static_cast<char>(ctrl_key::kEscape);
  switch (GetLegit("Long csv, Wide csv, Spss file, R script or Anova table csv",
                   std::string("LWSRA") + escape)) {
    case 'L':
      WriteText("Name of long CSV file: ", WriteLongCsv);
      break;
    case 'W':
      WriteText("Name of wide CSV file: ", WriteWideCsv);
      break;
    case 'S':
      WriteSav();
      break;
    case 'R':
      WriteScriptWithData();
      break;
    case 'A':
      WriteText("Name of ANOVA CSV file: ", WriteAnovaCsv);
      break;
    default:
      break;
  }
}
