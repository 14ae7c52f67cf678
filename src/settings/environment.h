// Settings read from the environment at start-up (besides the option words):
// KESTRA_SEED fixes the three seeds of the random source, KESTRA_RECORD_DIR
// names the usage-record directory.
#pragma once

#include <array>
#include <optional>
#include <string>

struct EnvironmentSettings {
  /// Seeds s1, s2, s3 (each 0..29999) that replace the clock seeding.
  std::optional<std::array<int, 3>> Seeds;
  /// Usage-record directory; empty when the variable is not set.
  std::optional<std::string> RecordDir;
};

extern EnvironmentSettings Env;

/// Start values: no seeds and no record directory given.
void InitEnvironmentSettings();

/// Parses "s1,s2,s3": three decimal integers in 0..29999 separated by commas
/// (blanks around them allowed). False with a reason for anything else.
bool ParseSeedSetting(const std::string& text, std::array<int, 3>& seeds, std::string& error);

/// Reads KESTRA_SEED and KESTRA_RECORD_DIR into Env. False with a message
/// naming the variable when a value is malformed.
bool ReadEnvironmentSettings(std::string& error);
