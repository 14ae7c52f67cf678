// A libFuzzer target over the same entry point as the key-sequence fuzzer:
// each input is the key script of one whole session. A finding aborts, so
// that libFuzzer keeps the input. Build with clang and -DKESTRA_LIBFUZZER=ON.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/key_fuzzer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStats stats;
  RunKeySession(std::string(reinterpret_cast<const char*>(data), size), size, stats);
  if (!stats.findings.empty()) {
    std::fprintf(stderr, "finding: %s\n", stats.findings.front().what.c_str());
    std::abort();
  }
  return 0;
}
