// Setting every global of the program back to its start value, for tests and
// the fuzzers that run many sessions in one process.
#pragma once

/// Sets every global of the program back to its start value.
void ResetProgramState();
