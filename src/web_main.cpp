// Entry point of the web page: the same run as on a terminal, on the web
// console. The page passes the option words of its address as the program's
// arguments and its seeds as KESTRA_SEED; there is no KESTRA variable in a
// browser. The usage record is off: nothing is kept about the user's designs
// in the page.
#include <string>
#include <vector>

#include "driver/kestra_main.h"
#include "platform/exit_codes.h"
#include "platform/web_console.h"
#include "settings/environment.h"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);

  WebConsole web;
  SetConsole(&web);
  std::string error;
  if (!ReadEnvironmentSettings(error)) {
    const int status = ExitStatus(ErrorCode::kBadSetting);
    web.Finish(status, "kestra: " + error);
    SetConsole(nullptr);
    return status;
  }
  // An empty record directory keeps no record.
  Env.RecordDir = std::string();

  web.Start();
  const RunResult result = RunGuarded([&] { return RunKestra(args, nullptr); });
  web.Finish(result.code, result.message);
  SetConsole(nullptr);
  return result.code;
}
