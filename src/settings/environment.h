// Settings read from the environment at start-up (besides the option words):
// KESTRA_SEED fixes the three seeds of the random source, KESTRA_RECORD_DIR
// names the usage-record directory. SOURCE_DATE_EPOCH, read where a file
// records its creation time, fixes that time.
#pragma once

#include <array>
#include <cstdint>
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

/// SOURCE_DATE_EPOCH: the creation time (whole seconds since 1970-01-01 UTC)
/// that files record instead of the clock's, so that two runs of the same
/// inputs write the same bytes. `seconds` is empty when the variable is unset
/// or malformed; `error` says why a value that is set is malformed (it must be
/// decimal digits only, at most 253402300799, the end of the year 9999).
struct SourceDateEpoch {
  std::optional<int64_t> seconds;
  std::string error;
};
SourceDateEpoch ReadSourceDateEpoch();

/// Reads KESTRA_SEED and KESTRA_RECORD_DIR into Env. False with a message
/// naming the variable when a value is malformed.
bool ReadEnvironmentSettings(std::string& error);
