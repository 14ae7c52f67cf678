#include "documents/anova_csv.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "data/effect_sizes.h"
#include "data/f_tests.h"
#include "documents/csv_data.h"
#include "model/factor_names.h"
#include "model/model_state.h"
#include "reports/anova_rows.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"

// Term names hold letters and parentheses only, and numbers are plain ASCII:
// no field needs quoting but a design's names, which are quoted where they
// need it.

namespace {

std::string Cell(const std::optional<double>& value) { return value ? ExactNumber(*value) : ""; }

const std::string& Name(const Exercise& ex, int t) {
  return ex.model.TermName[static_cast<size_t>(t)];
}

// The name column's field of term t: a fixed term's factor names joined by
// " x ", else the term's code.
std::string NameField(const Exercise& ex, int t) {
  if (t < 2 || t > ex.model.NumFixedTerms) return "," + CsvText(Name(ex, t));
  return "," + CsvText(TermFactorNames(ex.names, FixedTermFactors(ex.model.NumFactors, t)));
}

// The table, with the name column after the term's code when named is set.
void WriteTable(const Exercise& ex, TextDest& dest, bool named) {
  dest.WriteLn(std::string("term,") + (named ? "name," : "") +
               "df,SS,MS,F,p,error,error_df,eta2,partial_eta2,generalized_eta2,cohens_f,"
               "mauchly_w,mauchly_p,gg_epsilon,hf_epsilon,p_gg,p_hf");
  const double divisor = ex.out.SSDivisor;
  const std::vector<AnovaRow>& rows = ex.Anova(ex.run.Corrected);
  const std::vector<TermEffects> effects = EffectSizesOfRows(ex.model, rows);
  size_t next = 0;  // the effects of the next fixed term written
  for (const AnovaRow& term : rows) {
    if (term.term == 0) continue;
    const int t = term.term;
    std::string row = Name(ex, t) + (named ? NameField(ex, t) : "") + "," +
                      std::to_string(term.df) + "," + ExactNumber(term.ss / divisor) + "," +
                      (term.has_ms ? ExactNumber(term.ms / divisor) : "");
    if (t <= ex.model.NumFixedTerms) {
      const TermEffects& r = effects[next++];
      row += "," + Cell(r.F) + "," + Cell(r.p) + "," + Name(ex, r.e) + "," +
             std::to_string(ex.model.TermDf[r.e]) + "," + Cell(r.eta2) + "," +
             Cell(r.partial_eta2) + "," + Cell(r.generalized_eta2) + "," + Cell(r.cohens_f);
      const Sphericity& s = r.sphericity;
      if (s.status == SphericityCase::kTested) {
        row += "," + ExactNumber(s.mauchly_w) + "," + ExactNumber(s.mauchly_p) + "," +
               ExactNumber(s.gg_epsilon) + "," + ExactNumber(s.hf_epsilon) + "," + Cell(r.p_gg) +
               "," + Cell(r.p_hf);
      } else {
        row += ",,,,,,";
      }
    } else {
      row += std::string(14, ',');
    }
    dest.WriteLn(row);
  }
  const AnovaRow& total = rows.back();
  dest.WriteLn(std::string("TOTAL,") + (named ? "TOTAL," : "") + std::to_string(total.df) + "," +
               ExactNumber(total.ss / divisor) + std::string(15, ','));
}

}  // namespace

void WriteAnovaCsv(const Exercise& ex, TextDest& dest) { WriteTable(ex, dest, false); }

void WriteNamedAnovaCsv(const Exercise& ex, TextDest& dest) { WriteTable(ex, dest, true); }
