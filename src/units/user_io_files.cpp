#include "units/user_io_files.h"

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/error.h"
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

namespace {
// " (214 lines)" after a file's name; nothing for a file of no lines, a
// binary one (an SPSS file), which has no count.
std::string LineCount(const TextFile& file) {
  const size_t n = file.LinesWritten();
  if (n == 0) return std::string();
  std::string count = " (" + std::to_string(n) + (n == 1 ? " line" : " lines");
  if (file.Appending()) count += " added";
  return count + ")";
}

// The parts of "Saved a, b and c.": every name followed by its count when
// asked for, then its separator.
std::vector<std::string> SavedAfters(const std::vector<const TextFile*>& files, bool counts) {
  std::vector<std::string> afters;
  for (size_t i = 0; i < files.size(); ++i) {
    const char* separator = i + 1 == files.size() ? "." : i + 2 == files.size() ? " and " : ", ";
    afters.push_back((counts ? LineCount(*files[i]) : std::string()) + separator);
  }
  return afters;
}
}  // namespace

std::string SavedFileMessage(const TextFile& file) {
  return MessageWithName("Saved ", file.Name(), LineCount(file) + ".");
}

std::string SavedFilesMessage(const std::vector<const TextFile*>& files) {
  if (files.empty()) return std::string();
  if (files.size() == 1) return SavedFileMessage(*files[0]);
  // Which files were written tells more than their counts: the counts go
  // first when the names do not fit whole with them.
  for (const bool counts : {true, false}) {
    std::string text = "Saved ";
    const std::vector<std::string> afters = SavedAfters(files, counts);
    for (size_t i = 0; i < files.size(); ++i) text += files[i]->Name() + afters[i];
    if (text.size() <= kMessageWidth) return text;
  }
  const std::vector<std::string> afters = SavedAfters(files, false);
  std::vector<NamedPart> parts;
  for (size_t i = 0; i < files.size(); ++i) parts.push_back({files[i]->Name(), afters[i]});
  return MessageWithNames("Saved ", parts);
}

namespace {
// Asks for a replacement name, naming the file it is for when one is given;
// it is taken as typed ("+" and "!" are plain characters here).
std::optional<std::string> AskNewName(std::string_view for_file) {
  if (for_file.empty()) return AskFileName("Enter new output file name, including extension: ");
  return AskFileName("Enter new output file name for " + std::string(for_file) +
                     ", including extension: ");
}
}  // namespace

bool CarefulRewrite(TextFile& file, std::string name, bool may_append, std::string_view for_file) {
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
          std::optional<std::string> other = AskNewName(for_file);
          if (!other) return false;
          name = *other;
          name_ok = !FileExists(name);
          break;
        }
        default:  // 'Q'
          throw Error(ErrorCode::kQuit);
      }
    }
    if (file.Open(name, appending ? TextFile::Mode::kAppend : TextFile::Mode::kRewrite)) {
      return true;
    }
    // The file cannot be created or opened: say why and ask for another name,
    // which goes through the same existence check.
    Con().WriteLine(MessageWithName("Cannot open file \"", name, "\": " + file.Error()));
    std::optional<std::string> other = AskNewName(for_file);
    if (!other) return false;
    name = *other;
    appending = false;
    name_ok = !FileExists(name);
  }
}
