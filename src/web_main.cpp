// Entry point of the web page: the same run as on a terminal, on the web
// console. The page passes the option words of its address as the program's
// arguments and its seeds as KESTRA_SEED; there is no KESTRA variable in a
// browser. The usage record is off: nothing is kept about the user's designs
// in the page.
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "driver/kestra_main.h"
#include "platform/program_exit.h"
#include "platform/web_console.h"
#include "settings/environment.h"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);

  WebConsole web;
  SetConsole(&web);
  std::string error;
  if (!ReadEnvironmentSettings(error)) {
    web.Finish(2, "kestra: " + error);
    SetConsole(nullptr);
    return 2;
  }
  // An empty record directory keeps no record.
  Env.RecordDir = std::string();

  web.Start();
  RunResult result;
  try {
    result = RunKestra(args, nullptr);
  } catch (const ProgramExit& e) {
    result = RunResult{e.code, e.keep_screen, e.message};
  } catch (const std::bad_alloc&) {
    result = RunResult{1, true, "kestra: out of memory"};
  } catch (const std::exception& e) {
    result = RunResult{1, true, std::string("kestra: internal error: ") + e.what()};
  } catch (...) {
    result = RunResult{1, true, "kestra: internal error"};
  }
  web.Finish(result.code, result.message);
  SetConsole(nullptr);
  return result.code;
}
