#include "units/user_io_files.h"

#include "platform/console.h"
#include "platform/program_exit.h"
#include "units/fitted_message.h"
#include "units/user_io.h"

bool FileExists(const std::string& name) { return FileCanBeRead(name); }

namespace {
// Asks for a replacement name; it is taken as typed ("+" and "!" are plain
// characters here).
std::string AskNewName() {
  Con().Write("Enter new output file name, including extension: ");
  return Con().ReadLine(255);
}
}  // namespace

void CarefulRewrite(TextFile& file, std::string name, bool may_append) {
  bool appending = may_append && !name.empty() && name[0] == '+';
  if (appending) name.erase(0, 1);
  bool overwrite = !name.empty() && name[0] == '!';
  if (overwrite) name.erase(0, 1);
  bool name_ok = appending || overwrite || !FileExists(name);
  for (;;) {
    while (!name_ok) {
      Con().WriteLine("File " + name + " already exists.");
      const char key =
          may_append
              ? GetLegit("Overwrite it, Append to it, Respecify name, or Quit program", "AORQ")
              : GetLegit("Overwrite it, Respecify name, or Quit program", "ORQ");
      switch (key) {
        case 'A':
          name_ok = true;
          appending = true;
          break;
        case 'O':
          name_ok = true;
          break;
        case 'R':
          name = AskNewName();
          name_ok = !FileExists(name);
          break;
        default:  // 'Q'
          EndProgram(0, false);
      }
    }
    if (file.Open(name, appending ? TextFile::Mode::kAppend : TextFile::Mode::kRewrite)) return;
    // The file cannot be created or opened: say why and ask for another name,
    // which goes through the same existence check.
    Con().WriteLine(MessageWithName("Cannot open file \"", name, "\": " + file.Error()));
    name = AskNewName();
    appending = false;
    name_ok = !FileExists(name);
  }
}
