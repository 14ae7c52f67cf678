#include "documents/design_file.h"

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

std::string OptionWordsText(const Exercise& ex) {
  std::string text;
  text += ex.run.ShowModel ? "MODEL+" : "MODEL-";
  text += ex.run.ShowEstEq ? " ESTEQ+" : " ESTEQ-";
  text += ex.run.ShowDecomp ? " DECOMP+" : " DECOMP-";
  text += ex.run.Corrected ? " CORRECTED+" : " CORRECTED-";
  if (ex.run.Effects)
    text += " EFFECTS+";  // named only when on: files without it stay as they were
  return text;
}

}  // namespace

DesignSettings CurrentDesignSpec(const Exercise& ex) {
  DesignSettings settings;
  settings.within = ex.model.NumWithin;
  settings.between = ex.model.NumBetween;
  settings.subjects = ex.model.SubjectsPerGroup;
  for (int i = 1; i <= ex.model.NumFactors; ++i) settings.levels.push_back(ex.model.Levels[i]);
  settings.options = OptionWordsText(ex);
  settings.decimals = ex.out.DecimalPlaces;
  std::vector<TermValues> terms;
  for (int t = 1; t <= ex.model.NumTerms; ++t) {
    TermValues term;
    term.term = ex.model.TermName[static_cast<size_t>(t)];
    for (int j = ex.model.TermStart[t]; j < ex.model.TermStart[t] + ex.model.TermDf[t]; ++j) {
      term.values.push_back(ex.model.Estimates[j]);
    }
    terms.push_back(std::move(term));
  }
  settings.estimates = std::move(terms);
  return settings;
}

void WriteDesignFile(TextDest& dest, const DesignSettings& settings) {
  dest.WriteLn("# Kestra design file: the design, its report options and the values of");
  dest.WriteLn("# every term. Make its data set with: kestra make --design FILE --out DIR");
  dest.WriteLn("within = " + std::to_string(settings.within));
  dest.WriteLn("between = " + std::to_string(settings.between));
  dest.WriteLn("subjects = " + std::to_string(settings.subjects));
  std::string levels = "levels = [";
  for (size_t i = 0; i < settings.levels.size(); ++i) {
    if (i > 0) levels += ", ";
    levels += std::to_string(settings.levels[i]);
  }
  dest.WriteLn(levels + "]");
  if (settings.options) dest.WriteLn("options = \"" + *settings.options + "\"");
  if (settings.decimals) dest.WriteLn("decimals = " + std::to_string(*settings.decimals));
  if (!settings.estimates) return;
  dest.LineEnd();
  dest.WriteLn("[estimates]");
  for (const TermValues& term : *settings.estimates) {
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

void SetDesign(ModelState& model, const DesignSettings& settings) {
  model.NumWithin = settings.within;
  model.NumBetween = settings.between;
  model.SubjectsPerGroup = settings.subjects;
  model.NumFactors = static_cast<int16_t>(settings.within + settings.between);
  if (!IntArAlloc(model.Levels, model.NumFactors + 1)) OutOfRam();
  for (int i = 1; i <= model.NumFactors; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    model.Levels[i] = k < settings.levels.size() ? settings.levels[k] : int16_t{2};
  }
}

void BuildDesignModel(Exercise& ex, const DesignSettings& settings) {
  SetDesign(ex.model, settings);
  BuildModel(ex.model);
}

bool DesignMatchesModel(const Exercise& ex, const DesignSettings& settings) {
  if (!ex.model.Built || settings.within != ex.model.NumWithin ||
      settings.between != ex.model.NumBetween || settings.subjects != ex.model.SubjectsPerGroup) {
    return false;
  }
  for (int i = 1; i <= ex.model.NumFactors; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    const int16_t level = k < settings.levels.size() ? settings.levels[k] : int16_t{2};
    if (ex.model.Levels[i] != level) return false;
  }
  return true;
}

void LoadDesignEstimates(Exercise& ex, const DesignSettings& settings) {
  if (!settings.estimates) return;
  const auto& terms = *settings.estimates;
  for (int t = 1; t <= ex.model.NumTerms && static_cast<size_t>(t) <= terms.size(); ++t) {
    const TermValues& term = terms[static_cast<size_t>(t - 1)];
    const int start = ex.model.TermStart[t];
    for (int k = 0; k < ex.model.TermDf[t]; ++k) {
      if (term.random) {
        const int r = RandomInt(ex.random, static_cast<int16_t>(*term.random + 1));
        ex.model.Estimates[start + k] = static_cast<int16_t>(2 * r - 2 - *term.random);
      } else if (static_cast<size_t>(k) < term.values.size()) {
        ex.model.Estimates[start + k] = term.values[static_cast<size_t>(k)];
      }
    }
  }
  MarkDataChanged(ex.model);
}
