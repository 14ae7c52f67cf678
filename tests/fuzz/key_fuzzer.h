// A key-sequence fuzzer: whole sessions of Kestra on the scripted console,
// driven by a seeded random source of keys, each session ended by running
// out of keys. It reports crashes (through the sanitizers), runaway output
// (output that goes on without a key being read), moves outside the screen
// and files without CR LF line ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FuzzFinding {
  uint64_t seed;
  std::string what;
  std::string screen;  ///< the screen when the session ended
};

struct FuzzStats {
  uint64_t sessions = 0;
  uint64_t keys = 0;
  std::vector<FuzzFinding> findings;
};

/// The key script of one session, made from the seed.
std::string FuzzKeyScript(uint64_t seed);

/// A key script as a reader can follow it, on one line: printable keys as
/// typed ("\\" for a backslash), control keys as ^ and a letter (^M Enter,
/// ^Q Ctrl-Q, ^[ Escape, ^? DEL), extended keys by name (<Up>, <F1>, or
/// <#NN> for another code), other bytes as \xNN.
std::string DescribeKeys(const std::string& script);

/// Runs one session from the seed in a fresh temporary folder and adds its
/// findings to stats.
void RunFuzzSession(uint64_t seed, FuzzStats& stats);

/// Runs one whole session on the given keys (the random seeds from seed) in
/// a fresh temporary folder, starting from the start values of every global,
/// and adds its findings to stats.
void RunKeySession(const std::string& keys, uint64_t seed, FuzzStats& stats);
