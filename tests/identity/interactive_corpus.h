// The interactive sessions of the byte-identity corpus: curated sessions
// that go through every Student menu entry and every Teacher action on a few
// designs, and fixed sessions of the key-sequence fuzzer.
#pragma once

#include <vector>

#include "identity/session_run.h"

/// Sessions of the fuzzer in the corpus: seeds 1 to this.
inline constexpr int kFuzzSessions = 500;

/// Every session of the corpus, the curated ones first.
std::vector<SessionCase> InteractiveCorpus();
