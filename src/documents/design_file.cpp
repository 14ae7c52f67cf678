#include "documents/design_file.h"

#include <new>

#include "model/model_state.h"
#include "model/term_table.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/random.h"

namespace {

// A key as TOML needs it: bare when it holds only letters, digits, '-' and
// '_', quoted otherwise (term names hold only letters and parentheses).
std::string TomlKey(const std::string& name) {
  bool bare = !name.empty();
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) bare = false;
  }
  if (bare) return name;
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string OptionWordsText() {
  std::string text;
  text += Run.ShowModel ? "MODEL+" : "MODEL-";
  text += Run.ShowEstEq ? " ESTEQ+" : " ESTEQ-";
  text += Run.ShowDecomp ? " DECOMP+" : " DECOMP-";
  text += Run.Corrected ? " CORRECTED+" : " CORRECTED-";
  if (Run.Effects) text += " EFFECTS+";  // named only when on: files without it stay as they were
  return text;
}

}  // namespace

DesignSpec CurrentDesignSpec() {
  DesignSpec spec;
  spec.within = Model.NumWithin;
  spec.between = Model.NumBetween;
  spec.subjects = Model.SubjectsPerGroup;
  for (int i = 1; i <= Model.NumFactors; ++i) spec.levels.push_back(Model.Levels[i]);
  spec.options = OptionWordsText();
  spec.decimals = Out.DecimalPlaces;
  std::vector<TermValues> terms;
  for (int t = 1; t <= Model.NumTerms; ++t) {
    TermValues term;
    term.term = Model.TermName[static_cast<size_t>(t)];
    for (int j = Model.TermStart[t]; j < Model.TermStart[t] + Model.TermDf[t]; ++j) {
      term.values.push_back(Model.Estimates[j]);
    }
    terms.push_back(std::move(term));
  }
  spec.estimates = std::move(terms);
  return spec;
}

void WriteDesignFile(TextDest& dest, const DesignSpec& spec) {
  dest.WriteLn("# Kestra design file: the design, its report options and the values of");
  dest.WriteLn("# every term. Make its data set with: kestra make --design FILE --out DIR");
  dest.WriteLn("within = " + std::to_string(spec.within));
  dest.WriteLn("between = " + std::to_string(spec.between));
  dest.WriteLn("subjects = " + std::to_string(spec.subjects));
  std::string levels = "levels = [";
  for (size_t i = 0; i < spec.levels.size(); ++i) {
    if (i > 0) levels += ", ";
    levels += std::to_string(spec.levels[i]);
  }
  dest.WriteLn(levels + "]");
  if (spec.options) dest.WriteLn("options = \"" + *spec.options + "\"");
  if (spec.decimals) dest.WriteLn("decimals = " + std::to_string(*spec.decimals));
  if (!spec.estimates) return;
  dest.LineEnd();
  dest.WriteLn("[estimates]");
  for (const TermValues& term : *spec.estimates) {
    std::string line = TomlKey(term.term) + " = ";
    if (term.random) {
      line += "{ random = " + std::to_string(*term.random) + " }";
    } else {
      line += "[";
      for (size_t i = 0; i < term.values.size(); ++i) {
        if (i > 0) line += ", ";
        line += std::to_string(term.values[i]);
      }
      line += "]";
    }
    dest.WriteLn(line);
  }
}

void BuildSpecModel(const DesignSpec& spec) {
  Model.NumWithin = spec.within;
  Model.NumBetween = spec.between;
  Model.SubjectsPerGroup = spec.subjects;
  Model.NumFactors = static_cast<int16_t>(spec.within + spec.between);
  if (!IntArAlloc(Model.Levels, Model.NumFactors + 1)) throw std::bad_alloc();
  for (int i = 1; i <= Model.NumFactors; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    Model.Levels[i] = k < spec.levels.size() ? spec.levels[k] : int16_t{2};
  }
  BuildModel();
}

bool SpecMatchesModel(const DesignSpec& spec) {
  if (!Model.Built || spec.within != Model.NumWithin || spec.between != Model.NumBetween ||
      spec.subjects != Model.SubjectsPerGroup) {
    return false;
  }
  for (int i = 1; i <= Model.NumFactors; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    const int16_t level = k < spec.levels.size() ? spec.levels[k] : int16_t{2};
    if (Model.Levels[i] != level) return false;
  }
  return true;
}

void LoadSpecEstimates(const DesignSpec& spec) {
  if (!spec.estimates) return;
  const auto& terms = *spec.estimates;
  for (int t = 1; t <= Model.NumTerms && static_cast<size_t>(t) <= terms.size(); ++t) {
    const TermValues& term = terms[static_cast<size_t>(t - 1)];
    const int start = Model.TermStart[t];
    for (int k = 0; k < Model.TermDf[t]; ++k) {
      if (term.random) {
        const int r = RandomInt(static_cast<int16_t>(*term.random + 1));
        Model.Estimates[start + k] = static_cast<int16_t>(2 * r - 2 - *term.random);
      } else if (static_cast<size_t>(k) < term.values.size()) {
        Model.Estimates[start + k] = term.values[static_cast<size_t>(k)];
      }
    }
  }
}
