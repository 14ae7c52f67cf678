// The exit-code table; see exit_codes.h.
#include "platform/exit_codes.h"

#include <iterator>

namespace {

// In ErrorCode order. 0: done (or left by the user); 1: stopped by a fault or
// a failure while working; 2: refused before anything ran; 128 + n: stopped
// by signal n.
constexpr ExitRow kExitTable[] = {
    // code, status, keep the screen, the message is for standard error
    {ErrorCode::kNone, 0, true, true},
    {ErrorCode::kQuit, 0, false, true},
    {ErrorCode::kEndOfInput, 1, false, true},
    {ErrorCode::kSignal, kSignalStatusBase, false, true},
    {ErrorCode::kDesignRefused, 1, true, false},
    {ErrorCode::kOutOfMemory, 1, true, false},
    {ErrorCode::kStructureTooBig, 1, true, false},
    {ErrorCode::kNoTerminal, 1, false, true},
    {ErrorCode::kBadSetting, 2, false, true},
    {ErrorCode::kFailed, 1, true, true},
    {ErrorCode::kInternal, 1, true, true},
};
constexpr bool InCodeOrder() {
  for (size_t i = 0; i < std::size(kExitTable); ++i) {
    if (static_cast<size_t>(kExitTable[i].code) != i) return false;
  }
  return std::size(kExitTable) == static_cast<size_t>(ErrorCode::kInternal) + 1;
}
static_assert(InCodeOrder(), "one row per ErrorCode, in its order");

}  // namespace

const ExitRow& ExitRowOf(ErrorCode code) { return kExitTable[static_cast<size_t>(code)]; }

int ExitStatus(ErrorCode code, int signal) {
  const int status = ExitRowOf(code).status;
  return code == ErrorCode::kSignal ? status + signal : status;
}

int FlushedStatus(std::FILE* out) {
  return ExitStatus(std::fflush(out) == 0 ? ErrorCode::kNone : ErrorCode::kFailed);
}
