#include "units/user_io_files.h"

#include "platform/console.h"
#include "platform/program_exit.h"
#include "units/fitted_message.h"
#include "units/user_io.h"

bool FileExists(const std::string& name) { return FileCanBeRead(name); }

std::optional<std::string> AskFileName(std::string_view prompt) {
  for (;;) {
    Con().Write(prompt);
    // One character more than a name may have: a longer line is seen, not
    // cut to a name the user never typed.
    std::optional<std::string> name = Con().ReadLineOrEscape(kMaxFileNameLength + 1);
    if (!name || name->empty()) return std::nullopt;
    if (name->size() <= kMaxFileNameLength) return name;
    Con().Write("That name is longer than 255 characters; type a shorter one.");
    Con().LineEnd();
  }
}

std::string SavedFileMessage(const TextFile& file) {
  const size_t n = file.LinesWritten();
  // A file of no lines is a binary one (an SPSS file): it has no count.
  if (n == 0) return MessageWithName("Saved ", file.Name(), ".");
  std::string count = " (" + std::to_string(n) + (n == 1 ? " line" : " lines");
  if (file.Appending()) count += " added";
  return MessageWithName("Saved ", file.Name(), count + ").");
}

namespace {
// Asks for a replacement name; it is taken as typed ("+" and "!" are plain
// characters here).
std::optional<std::string> AskNewName() {
  return AskFileName("Enter new output file name, including extension: ");
}
}  // namespace

bool CarefulRewrite(TextFile& file, std::string name, bool may_append) {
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
        case 'R': {
          std::optional<std::string> other = AskNewName();
          if (!other) return false;
          name = *other;
          name_ok = !FileExists(name);
          break;
        }
        default:  // 'Q'
          EndProgram(0, false);
      }
    }
    if (file.Open(name, appending ? TextFile::Mode::kAppend : TextFile::Mode::kRewrite)) {
      return true;
    }
    // The file cannot be created or opened: say why and ask for another name,
    // which goes through the same existence check.
    Con().WriteLine(MessageWithName("Cannot open file \"", name, "\": " + file.Error()));
    std::optional<std::string> other = AskNewName();
    if (!other) return false;
    name = *other;
    appending = false;
    name_ok = !FileExists(name);
  }
}
