// The whole state of the program at once: every global back to its start
// value, each set by its owner's init routine. The program starts from these
// values; tests and the fuzzers call it between runs in one process.
#pragma once

/// Sets every global of the program back to its start value (closing an
/// open output file or usage record silently) and installs the interactive
/// progress lines.
void ResetProgramState();
