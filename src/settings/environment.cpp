/*
 * Turns environment variables into checked settings. ReadEnvironmentSettings resets Env, then
 * fills it with the help of ParseSeedSetting, and a bad seed text ends it before the record
 * directory is looked at. SeedRandom takes its seeds from Env, so the reading has to come first.
 * ReadSourceDateEpoch stands apart: it returns its result and leaves Env alone.
 */
#include "settings/environment.h"

#include <cstdlib>
#include <string>

EnvironmentSettings Env;

void InitEnvironmentSettings() { Env = EnvironmentSettings{}; }

bool ParseSeedSetting(const std::string& text, std::array<int, 3>& seeds, std::string& error) {
  size_t pos = 0;
  auto skip_blanks = [&] {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  };
  for (int k = 0; k < 3; ++k) {
    skip_blanks();
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') {
      error = "expected three whole numbers s1,s2,s3, each from 0 to 29999";
      return false;
    }
    long value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      value = value * 10 + (text[pos] - '0');
      // Checked after every digit, so value never passes 299999 (29999 * 10 + 9) and cannot
      // overflow, however long the run of digits is.
      if (value > 29999) {
        error = "each seed must lie from 0 to 29999";
        return false;
      }
      ++pos;
    }
    // Stored as soon as it is parsed: a failure further on, as in "5,6,x", leaves the first two
    // elements already changed.
    seeds[static_cast<size_t>(k)] = static_cast<int>(value);
    skip_blanks();
    if (k < 2) {
      if (pos >= text.size() || text[pos] != ',') {
        error = "expected three whole numbers s1,s2,s3, each from 0 to 29999";
        return false;
      }
      ++pos;
    }
  }
  if (pos != text.size()) {
    error = "expected three whole numbers s1,s2,s3, each from 0 to 29999";
    return false;
  }
  return true;
}

SourceDateEpoch ReadSourceDateEpoch() {
  constexpr int64_t kLast = 253402300799;  // 9999-12-31 23:59:59 UTC
  SourceDateEpoch epoch;
  const char* text = std::getenv("SOURCE_DATE_EPOCH");
  if (text == nullptr) return epoch;
  int64_t value = 0;
  const std::string digits = text;
  // Twelve digits are enough for kLast and keep value far below the int64_t limit. A variable set
  // to an empty text is an error, unlike an unset one.
  bool ok = !digits.empty() && digits.size() <= 12;
  for (const char c : digits) {
    if (!ok) break;
    ok = c >= '0' && c <= '9';
    value = value * 10 + (c - '0');
  }
  if (!ok || value > kLast) {
    epoch.error = "SOURCE_DATE_EPOCH=\"" + digits +
                  "\" is not valid: expected whole seconds since 1970 (decimal digits, at most " +
                  std::to_string(kLast) + ")";
    return epoch;
  }
  epoch.seconds = value;
  return epoch;
}

bool ReadEnvironmentSettings(std::string& error) {
  InitEnvironmentSettings();
  if (const char* seed = std::getenv("KESTRA_SEED"); seed != nullptr) {
    std::array<int, 3> seeds{};
    std::string why;
    if (!ParseSeedSetting(seed, seeds, why)) {
      error = std::string("KESTRA_SEED=\"") + seed + "\" is not valid: " + why;
      return false;
    }
    Env.Seeds = seeds;
  }
  if (const char* dir = std::getenv("KESTRA_RECORD_DIR"); dir != nullptr) Env.RecordDir = dir;
  return true;
}
