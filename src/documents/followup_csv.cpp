/*
 * Writes follow-up tests as CSV, one line per row under a fixed header. Each line is built from
 * left to right, and a cell without a value still gets its comma, so every line has the header's
 * 13 columns. Two conditions decide what is filled: whether the row compares two levels, and
 * whether it has a test.
 */
#include "documents/followup_csv.h"

#include <string>

#include "documents/csv_data.h"
#include "model/factor_names.h"

// Codes are letters and digits: no field needs quoting.

namespace {

// The code of a factor and of its level: its letter, and the letter with the
// level's number, whatever names the design gives them.
std::string Code(int k) { return std::string(1, FactorLetter(k)); }
std::string LevelCode(int k, int level) { return Code(k) + std::to_string(level); }

}  // namespace

const char* FamilyWord(FollowupFamily family) {
  switch (family) {
    case FollowupFamily::kPairwise:
      return "pairwise";
    case FollowupFamily::kSimple:
      return "simple";
    case FollowupFamily::kSimplePairwise:
      return "simple-pairwise";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

void WriteFollowupCsvRows(TextDest& dest, const std::vector<FollowupRow>& rows) {
  dest.WriteLn(
      "family,term,by,contrast,estimate,se,df1,df2,statistic,p,p_tukey,p_holm,p_bonferroni");
  for (const FollowupRow& r : rows) {
    const bool difference = r.family != FollowupFamily::kSimple;
    const bool tested = r.no_test == FollowupNoTest::kNone;
    std::string line = std::string(FamilyWord(r.family)) + "," + Code(r.factor) + ",";
    // A by_factor of 0 means the row is not taken at a level of another factor, and the cell stays
    // empty.
    if (r.by_factor) line += LevelCode(r.by_factor, r.by_level);
    line += ",";
    if (difference) line += LevelCode(r.factor, r.level1) + " - " + LevelCode(r.factor, r.level2);
    line += ",";
    if (difference) line += ExactNumber(r.estimate);
    line += ",";
    if (difference && tested) line += ExactNumber(r.se);
    line += ",";
    // df1 is written for simple effects even when the row has no test.
    if (!difference) line += std::to_string(r.df1);
    line += ",";
    // Three columns in either branch: df2, statistic and p, or two bare commas.
    if (tested)
      line += ExactNumber(r.df2) + "," + ExactNumber(r.statistic) + "," + ExactNumber(r.p);
    else
      line += ",,";
    line += ",";
    if (difference && tested) {
      // The Tukey value is optional on its own; Holm and Bonferroni are written for each tested
      // comparison.
      if (r.p_tukey) line += ExactNumber(*r.p_tukey);
      line += "," + ExactNumber(r.p_holm) + "," + ExactNumber(r.p_bonferroni);
    } else {
      line += ",,";
    }
    dest.WriteLn(line);
  }
}

void WriteFollowupCsv(const Exercise& ex, TextDest& dest) {
  WriteFollowupCsvRows(dest, ex.Followup());
}
