#include "settings/environment.h"

#include <cstdlib>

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
      if (value > 29999) {
        error = "each seed must lie from 0 to 29999";
        return false;
      }
      ++pos;
    }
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
