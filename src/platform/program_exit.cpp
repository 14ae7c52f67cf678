/*
 * Throws the exit request, so locals are destroyed while the stack unwinds.
 */
#include "platform/program_exit.h"

void EndProgram(int code, bool keep_screen, std::string message) {
  throw ProgramExit{code, keep_screen, std::move(message)};
}
