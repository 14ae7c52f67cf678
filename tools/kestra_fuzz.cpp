// Long runs of the key-sequence fuzzer: kestra_fuzz [first-seed [sessions]]
// runs whole sessions from consecutive seeds and prints the sessions, the
// keys typed and every finding. Exit code 1 when anything was found.
#include <cstdio>
#include <cstdlib>

#include "fuzz/key_fuzzer.h"

int main(int argc, char** argv) {
  const uint64_t first = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
  const uint64_t count = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1000;
  FuzzStats stats;
  for (uint64_t seed = first; seed < first + count; ++seed) {
    const size_t before = stats.findings.size();
    RunFuzzSession(seed, stats);
    for (size_t i = before; i < stats.findings.size(); ++i) {
      std::printf("seed %llu: %s\n", static_cast<unsigned long long>(stats.findings[i].seed),
                  stats.findings[i].what.c_str());
      std::printf("%s\n", stats.findings[i].screen.c_str());
    }
  }
  std::printf("sessions: %llu, keys: %llu, findings: %zu\n",
              static_cast<unsigned long long>(stats.sessions),
              static_cast<unsigned long long>(stats.keys), stats.findings.size());
  return stats.findings.empty() ? 0 : 1;
}
