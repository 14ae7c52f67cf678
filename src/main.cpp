// Entry point: answers --help and --version, reads the environment settings,
// takes the terminal, hands the arguments and the KESTRA variable to the
// driver, and gives the terminal back on every way out before it returns the
// driver's exit code.
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef KESTRA_COMMAND
#include "command/design_file_reader.h"
#include "command/make_command.h"
#include "command/shown_text.h"
#include "platform/std_streams.h"
#endif
#include "driver/kestra_main.h"
#include "platform/exit_codes.h"
#include "platform/terminal_console.h"
#include "screen/screen_header.h"
#include "settings/environment.h"

extern char** environ;

namespace {

constexpr char kUsage[] =
    "Usage: kestra [OPTION-WORD...]\n"
#ifdef KESTRA_COMMAND
    "       kestra --design FILE [OPTION-WORD...]\n"
    "       kestra make ARGUMENTS...   (see kestra make --help)\n"
#endif
    "       kestra --help | --version\n"
    "\n"
    "Kestra generates data sets for practice in the analysis of variance. You\n"
    "describe a factorial design (within- and between-subjects factors, subjects\n"
    "per group, levels); Kestra builds its full linear model and integer scores\n"
    "that decompose exactly into the chosen effects. Student mode draws the\n"
    "effects at random and shows the problem and its solution; Teacher mode lets\n"
    "you set every effect and write single reports, notes and data files.\n"
    "It needs a terminal of at least 80 columns and 25 rows.\n"
#ifdef KESTRA_COMMAND
    "\n"
    "--design FILE starts Teacher mode on a design file (saved with the Teacher\n"
    "action G): its design, levels and estimates stand in the dialogs and the\n"
    "editor, ready to change. kestra make writes class sets of exercises.\n"
#endif
    "\n"
    "Keys:\n"
    "  letters    choose from a menu or the value to change (either case)\n"
    "  Ctrl-Q     proceed to the next step; leaves every dialog\n"
    "  space      continues a paged report\n"
    "  ESC        ends notepad entry\n"
    "  Ctrl-C     stops the program at once\n"
    "\n"
    "Option words (read from the environment variable KESTRA, then from the\n"
    "command line, so the command line wins; either case, anywhere in the text):\n"
    "  MODEL+ MODEL-          the Student solution includes the model (default +)\n"
    "  ESTEQ+ ESTEQ-          ... the estimation equations (default +)\n"
    "  DECOMP+ DECOMP-        ... the decomposition of the scores (default +)\n"
    "  CORRECTED+ CORRECTED-  the ANOVA table in its corrected form (default -)\n"
    "  EFFECTS+ EFFECTS-      the effect sizes after the ANOVA table (default -)\n"
    "\n"
    "Settings:\n"
    "  KESTRA_SEED=s1,s2,s3   fixes the random seeds (each 0..29999), so that\n"
    "                         Student mode repeats the same data sets\n"
    "  KESTRA_RECORD_DIR=dir  directory of the usage record (Student mode)\n"
    "\n"
    "Exit codes:\n"
    "  0      normal end, or Q\n"
    "  1      fatal stop, end of input, or a terminal too small\n"
    "  2      a bad setting\n"
    "  128+n  stopped by signal n (130 for Ctrl-C)\n";

/// The value of the environment variable KESTRA: the entry of exactly that
/// name if there is one, otherwise the first whose name matches it in any
/// case (null when there is none).
const char* KestraVariable() {
  if (const char* value = std::getenv("KESTRA"); value != nullptr) return value;
  constexpr std::string_view kName = "KESTRA";
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    size_t eq = text.find('=');
    if (eq == kName.size() && strncasecmp(*entry, kName.data(), kName.size()) == 0) {
      return *entry + eq + 1;
    }
  }
  return nullptr;
}

void PrintLine(std::FILE* to, const std::string& text) {
  if (text.empty()) return;
  std::fputs(text.c_str(), to);
  std::fputc('\n', to);
  std::fflush(to);
}

// The whole program: `kestra make`, or the interactive program on the
// terminal; throws Error for what it refuses before the run.
int Main(std::vector<std::string> args) {
#ifdef KESTRA_COMMAND
  // `kestra make ...` is the command line; anything else the interactive
  // program.
  if (!args.empty() && args[0] == "make") {
    args.erase(args.begin());
    return RunMakeCommand(args, stdout, stderr, StandardErrorIsTerminal());
  }
  // `kestra --design FILE` opens a design file in Teacher mode.
  std::optional<DesignSettings> design;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string path;
    if (args[i] == "--design") {
      if (i + 1 >= args.size()) {
        throw Error(ErrorCode::kBadSetting, "kestra: --design needs the name of a design file");
      }
      path = args[i + 1];
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                 args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    } else if (args[i].rfind("--design=", 0) == 0) {
      path = args[i].substr(9);
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      continue;
    }
    if (design) {
      throw Error(ErrorCode::kBadSetting, "kestra: give --design once");
    }
    DesignSettings settings;
    std::string why;
    if (!LoadDesignFile(path, settings, why)) {
      throw Error(ErrorCode::kBadSetting, "kestra: " + ShownText(why));
    }
    design = std::move(settings);
    --i;
  }
#endif
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return FlushedStatus(stdout);
    }
    if (arg == "--version") {
      std::printf("kestra %s\n", KestraVersion());
      return FlushedStatus(stdout);
    }
  }

  std::string error;
  if (!ReadEnvironmentSettings(error)) throw Error(ErrorCode::kBadSetting, "kestra: " + error);

  TerminalConsole term;
  if (!term.Start(error)) throw Error(ErrorCode::kNoTerminal, error);
  SetConsole(&term);
  const RunResult result = RunGuarded([&] {
#ifdef KESTRA_COMMAND
    return RunKestra(args, KestraVariable(), design ? &*design : nullptr);
#else
    return RunKestra(args, KestraVariable());
#endif
  });
  term.Stop(result.keep_screen);
  SetConsole(nullptr);
  PrintLine(stderr, result.message);
  return result.code;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  // A refusal before the run (an argument, a setting, a design file, no
  // terminal) ends here with its line and its status.
  try {
    return Main(std::move(args));
  } catch (const Error& e) {
    PrintLine(stderr, e.Message());
    return ExitStatus(e);
  }
}
