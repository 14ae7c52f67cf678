#include "documents/followup_csv.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/factor_names.h"

// Codes are letters and digits: no field needs quoting.

namespace {

// The shortest of %.15g, %.16g and %.17g that reads back as the same double,
// as anova.csv writes its numbers.
std::string Number(double value) {
  char buffer[64];
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    if (digits == 17 || std::strtod(buffer, nullptr) == value) break;
  }
  return buffer;
}

// The code of a factor and of its level: its letter, and the letter with the
// level's number, whatever names the design gives them.
std::string Code(int k) { return std::string(1, FactorLetter(k)); }
std::string LevelCode(int k, int level) { return Code(k) + std::to_string(level); }

const char* FamilyWord(FollowupFamily family) {
  switch (family) {
    case FollowupFamily::kPairwise:
      return "pairwise";
    case FollowupFamily::kSimple:
      return "simple";
    case FollowupFamily::kSimplePairwise:
      return "simple-pairwise";
  }
  return "";
}

}  // namespace

void WriteFollowupCsvRows(TextDest& dest, const std::vector<FollowupRow>& rows) {
  dest.WriteLn(
      "family,term,by,contrast,estimate,se,df1,df2,statistic,p,p_tukey,p_holm,p_bonferroni");
  for (const FollowupRow& r : rows) {
    const bool difference = r.family != FollowupFamily::kSimple;
    const bool tested = r.no_test == FollowupNoTest::kNone;
    std::string line = std::string(FamilyWord(r.family)) + "," + Code(r.factor) + ",";
    if (r.by_factor) line += LevelCode(r.by_factor, r.by_level);
    line += ",";
    if (difference) line += LevelCode(r.factor, r.level1) + " - " + LevelCode(r.factor, r.level2);
    line += ",";
    if (difference) line += Number(r.estimate);
    line += ",";
    if (difference && tested) line += Number(r.se);
    line += ",";
    if (!difference) line += std::to_string(r.df1);
    line += ",";
    if (tested)
      line += Number(r.df2) + "," + Number(r.statistic) + "," + Number(r.p);
    else
      line += ",,";
    line += ",";
    if (difference && tested) {
      if (r.p_tukey) line += Number(*r.p_tukey);
      line += "," + Number(r.p_holm) + "," + Number(r.p_bonferroni);
    } else {
      line += ",,";
    }
    dest.WriteLn(line);
  }
}

void WriteFollowupCsv(const Exercise& ex, TextDest& dest) {
  WriteFollowupCsvRows(dest, ex.Followup());
}
