#include "driver/export_action.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/csv_data.h"
#include "documents/document_formats.h"
#include "documents/latex_documents.h"
#include "documents/r_script.h"
#include "documents/sav_file.h"
#include "driver/program_state.h"
#include "output/output_file.h"
#include "platform/console.h"
#include "platform/text_dest.h"
#include "reports/exercise.h"
#include "screen/menu_message.h"
#include "units/fitted_message.h"
#include "units/session.h"
#include "units/user_io.h"
#include "units/user_io_files.h"

namespace {

// The name of the open output file is refused: replacing it would truncate
// the reports it holds under the output file's own writes. Escape or an
// empty name leaves the question (nullopt), as at every file name.
std::optional<std::string> AskName(const char* prompt) {
  for (;;) {
    std::optional<std::string> name = AskFileName(prompt);
    if (!name || !TheSession().output.file.IsSameFile(*name)) return name;
    Con().Write(MessageWithName("Cannot replace \"", *name, "\": it is the open output file"));
    Con().LineEnd();
  }
}

// Opens the file with the usual question before an existing file is
// replaced (never appended to: these are whole documents). False when the
// user left a name question: nothing is written then. for_file names the
// file in the question for a new name when the program chose its name.
bool OpenDocument(TextFile& file, const std::optional<std::string>& name,
                  std::string_view for_file = {}) {
  return name && CarefulRewrite(file, *name, false, for_file);
}

// Closes the file; true when every byte reached it, otherwise says why.
bool Finish(TextFile& file) {
  if (file.Close()) return true;
  Con().Write(MessageWithName("Writing file \"", file.Name(), "\" failed: " + file.Error()));
  Con().LineEnd();
  return false;
}

// Closes the files written together and tells on the menu's message row
// those that were written whole; each one that failed is told on a line of
// its own.
void FinishAll(const std::vector<TextFile*>& files) {
  std::vector<const TextFile*> saved;
  for (TextFile* file : files) {
    if (Finish(*file)) saved.push_back(file);
  }
  if (!saved.empty()) SetMenuMessage(SavedFilesMessage(saved));
}

// A format that is one text file: its name asked, its writer writes it.
void WriteText(const char* prompt, void (*writer)(const Exercise&, TextDest&)) {
  Exercise& ex = TheExercise();
  TextFile file;
  if (!OpenDocument(file, AskName(prompt))) return;
  Con().Write("Writing file ...");
  writer(ex, file);
  Con().LineEnd();
  FinishAll({&file});
}

void WriteSav(const DocumentFormat& format) {
  Exercise& ex = TheExercise();
  // A build that cannot write the file says so at once, before a name is
  // asked for.
  const std::string missing = SavWriterMissing();
  if (!missing.empty()) {
    Con().Write(missing);
    Con().LineEnd();
    return;
  }
  TextFile file;
  if (!OpenDocument(file, AskName(format.asked[0]))) return;
  Con().Write("Writing file ...");
  const std::string reason = WriteSavData(ex, file);
  Con().LineEnd();
  if (!reason.empty()) {
    // A half-written file would not open: it is removed, the reason told,
    // and nothing said to be saved.
    file.Close();
    std::remove(file.Name().c_str());
    Con().Write(reason);
    Con().LineEnd();
    return;
  }
  FinishAll({&file});
}

// The script and, beside it, the long CSV that it reads.
void WriteScriptWithData(const DocumentFormat& format) {
  Exercise& ex = TheExercise();
  TextFile script;
  if (!OpenDocument(script, AskName(format.asked[0]))) return;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = fs::absolute(fs::path(script.Name()), ec).parent_path();
  Con().Write(MessageWithName("It reads its data from ", kLongCsvName, ", written beside it."));
  Con().LineEnd();
  TextFile data;
  const std::string data_name = (fs::path(script.Name()).parent_path() / kLongCsvName).string();
  // The program chooses the data file's name (the user names it only when
  // that is the open output file), so a question for a new name says which
  // file it is for.
  const bool chosen = !TheSession().output.file.IsSameFile(data_name);
  const std::optional<std::string> data_choice =
      chosen ? std::optional<std::string>(data_name) : AskName(format.asked[1]);
  if (!OpenDocument(data, data_choice, chosen ? kLongCsvName : std::string_view())) {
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
  WriteLongCsv(ex, data);
  WriteAnovaScript(ex, script, relative.generic_string());
  Con().LineEnd();
  FinishAll({&script, &data});
}

// The LaTeX documents are made with line feeds; the files end their lines
// with CR LF, as every file the interactive program writes.
void WriteProblemTexFile(TextDest& dest) {
  Exercise& ex = TheExercise();
  WriteLinesOf(dest, ProblemTex(ex, {}));
}
void WriteKeyTexFile(TextDest& dest) {
  Exercise& ex = TheExercise();
  WriteLinesOf(dest, KeyTex(ex, {}));
}

// The problem sheet and its key as LaTeX documents, with the kestra package
// beside them unless a file of that name is there already.
void WriteLatexDocuments(const DocumentFormat& format) {
  TextFile problem;
  if (!OpenDocument(problem, AskName(format.asked[0]))) return;
  TextFile key;
  if (!OpenDocument(key, AskName(format.asked[1]))) {
    problem.Close();
    std::remove(problem.Name().c_str());
    return;
  }
  Con().Write("Writing files ...");
  WriteProblemTexFile(problem);
  WriteKeyTexFile(key);
  Con().LineEnd();
  std::vector<TextFile*> files = {&problem, &key};
  namespace fs = std::filesystem;
  const fs::path sty = fs::path(problem.Name()).parent_path() / "kestra.sty";
  std::error_code ec;
  TextFile package;
  if (!fs::exists(sty, ec)) {
    if (package.Open(sty.string(), TextFile::Mode::kRewrite)) {
      WriteLinesOf(package, KestraStyText());
      files.push_back(&package);
    } else {
      Con().Write(
          MessageWithName("Cannot create file \"", package.Name(), "\": " + package.Error()));
      Con().LineEnd();
    }
  }
  FinishAll(files);
}

// The export's writers of the formats that are more than one text file,
// by the shape the format's row names.
struct OwnExport {
  OwnWriter shape;
  void (*write)(const DocumentFormat& format);
};

constexpr OwnExport kOwnExports[] = {
    {OwnWriter::kSav, WriteSav},
    {OwnWriter::kRScript, WriteScriptWithData},
    {OwnWriter::kLatex, WriteLatexDocuments},
};

}  // namespace

void ExportDataAction() {
  // Escape at the format question goes back to the menu.
  const RunSettings& run = TheExercise().run;
  std::string keys;
  for (const DocumentFormat* format : ExportFormats(run)) keys += format->letter;
  keys += static_cast<char>(ctrl_key::kEscape);
  const DocumentFormat* format = FindExportFormat(GetLegit(ExportQuestion(run), keys));
  if (format == nullptr) return;
  if (format->write != nullptr) {
    WriteText(format->asked[0], format->write);
    return;
  }
  for (const OwnExport& own : kOwnExports) {
    if (own.shape == format->own_writer) own.write(*format);
  }
}
