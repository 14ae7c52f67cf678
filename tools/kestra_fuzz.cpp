// Long runs of the key-sequence fuzzer: kestra_fuzz [FIRST-SEED [SESSIONS]]
// runs whole sessions from consecutive seeds and prints each session (its
// seed and the keys typed), every finding and the totals. Exit code 1 when
// anything was found, 2 for arguments it cannot use.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "fuzz/key_fuzzer.h"

namespace {

// Replays whole fuzz sessions from consecutive seeds and reports what each one turned up. For each
// seed main first prints the keys that FuzzKeyScript derives from it, then hands the same seed to
// RunFuzzSession, which adds to one FuzzStats shared by the whole run. New findings are printed
// right after their session, the totals at the end, and the exit code depends only on whether the
// findings list is still empty.
constexpr char kUsage[] =
    "Usage: kestra_fuzz [FIRST-SEED [SESSIONS]]\n"
    "       kestra_fuzz --help\n"
    "\n"
    "Runs SESSIONS whole sessions of Kestra (default 1000), both modes, each on\n"
    "random keys made from its seed, the seeds counting up from FIRST-SEED\n"
    "(default 1). Prints one line per session with its seed, the number of keys\n"
    "and the keys typed; then every finding (a crash the sanitizers catch,\n"
    "output that runs on without a key read, a move outside the screen, a file\n"
    "without CR LF line ends) with the screen the session ended on; and last the\n"
    "totals. Keys are shown as typed, ^ and a letter for a control key (^M\n"
    "Enter, ^Q Ctrl-Q, ^[ Escape), <Up>, <F1> and so on for the other keys.\n"
    "\n"
    "Exit codes: 0 nothing found, 1 findings, 2 bad arguments.\n";

// A whole decimal number, or nothing for any other text.
std::optional<uint64_t> WholeNumber(const char* text) {
  // At most 18 digits keeps n below 10^18, so n * 10 cannot overflow and FIRST-SEED plus SESSIONS
  // stays under 2 * 10^18, well inside 64 bits. A sign, a space or an empty argument gives
  // nothing, which main answers with the usage.
  if (*text == '\0' || std::strlen(text) > 18) return std::nullopt;
  uint64_t n = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return std::nullopt;
    n = n * 10 + static_cast<uint64_t>(*p - '0');
  }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  std::optional<uint64_t> first = uint64_t{1};
  std::optional<uint64_t> count = uint64_t{1000};
  if (argc > 1) first = WholeNumber(argv[1]);
  if (argc > 2) count = WholeNumber(argv[2]);
  if (argc > 3 || !first || !count) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  FuzzStats stats;
  for (uint64_t seed = *first; seed < *first + *count; ++seed) {
    const std::string keys = FuzzKeyScript(seed);
    std::printf("seed %llu: %zu keys: %s\n", static_cast<unsigned long long>(seed), keys.size(),
                DescribeKeys(keys).c_str());
    // Flushed before the session runs, so that the seed and its keys are already out if the
    // session brings the process down.
    std::fflush(stdout);
    // The findings pile up over all sessions; those from this index on belong to the current seed.
    const size_t before = stats.findings.size();
    RunFuzzSession(seed, stats);
    for (size_t i = before; i < stats.findings.size(); ++i) {
      std::printf("seed %llu: FINDING: %s\n",
                  static_cast<unsigned long long>(stats.findings[i].seed),
                  stats.findings[i].what.c_str());
      std::printf("%s\n", stats.findings[i].screen.c_str());
    }
  }
  std::printf("sessions: %llu, keys: %llu, findings: %zu\n",
              static_cast<unsigned long long>(stats.sessions),
              static_cast<unsigned long long>(stats.keys), stats.findings.size());
  return stats.findings.empty() ? 0 : 1;
}
