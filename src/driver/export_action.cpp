#include "driver/export_action.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "documents/csv_data.h"
#include "documents/r_script.h"
#include "documents/sav_file.h"
#include "output/output_file.h"
#include "platform/console.h"
#include "platform/text_dest.h"
#include "units/fitted_message.h"
#include "units/user_io.h"
#include "units/user_io_files.h"

namespace {

// The name of the open output file is refused: replacing it would truncate
// the reports it holds under the output file's own writes.
std::string AskName(const char* prompt) {
  for (;;) {
    Con().Write(prompt);
    std::string name = Con().ReadLine(255);
    if (!OutputFile.IsSameFile(name)) return name;
    Con().Write(MessageWithName("Cannot replace \"", name, "\": it is the open output file"));
    Con().LineEnd();
  }
}

// Opens the file with the usual question before an existing file is
// replaced (never appended to: these are whole documents).
void OpenDocument(TextFile& file, const std::string& name) { CarefulRewrite(file, name, false); }

// Closes the file; true when every byte reached it, otherwise says why.
bool Finish(TextFile& file) {
  if (file.Close()) return true;
  Con().Write(MessageWithName("Writing file \"", file.Name(), "\" failed: " + file.Error()));
  Con().LineEnd();
  return false;
}

void WriteText(const char* prompt, void (*writer)(TextDest&)) {
  TextFile file;
  OpenDocument(file, AskName(prompt));
  Con().Write("Writing file ...");
  writer(file);
  Con().LineEnd();
  Finish(file);
}

void WriteSav() {
  TextFile file;
  OpenDocument(file, AskName("Name of SPSS file: "));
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
  OpenDocument(script, AskName("Name of R script file: "));
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = fs::absolute(fs::path(script.Name()), ec).parent_path();
  Con().Write(MessageWithName("It reads its data from ", kLongCsvName, ", written beside it."));
  Con().LineEnd();
  TextFile data;
  const std::string data_name = (fs::path(script.Name()).parent_path() / kLongCsvName).string();
  OpenDocument(data,
               OutputFile.IsSameFile(data_name) ? AskName("Name of long CSV file: ") : data_name);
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
  switch (GetLegit("Long csv, Wide csv, Spss file or R script", "LWSR")) {
    case 'L':
      WriteText("Name of long CSV file: ", WriteLongCsv);
      break;
    case 'W':
      WriteText("Name of wide CSV file: ", WriteWideCsv);
      break;
    case 'S':
      WriteSav();
      break;
    default:  // 'R'
      WriteScriptWithData();
      break;
  }
}
