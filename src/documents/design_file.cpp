/*
 * Turns the design, names, targets and term values of an exercise into TOML text, and puts such
 * settings back into the model. CurrentDesignSpec takes a snapshot of the model, and
 * WrittenBackSpec adds what still fits of an opened file's names and targets; WriteDesignFile
 * prints either result. In the other direction BuildDesignModel must come before
 * LoadDesignEstimates, because the estimates are placed by the term starts and counts of the built
 * model. Model arrays count factors and terms from 1 while the vectors of the settings count from
 * 0, hence the many shifts by one.
 */
#include "documents/design_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/model_state.h"
#include "model/term_table.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/random.h"

namespace {

// A basic TOML string: quotes, backslashes and control characters escaped,
// every other character (UTF-8 included) as it is.
std::string TomlString(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    // Where char is signed, a UTF-8 byte of 0x80 or more is negative and would pass the test below
    // 0x20; the unsigned copy keeps such bytes out of the escapes.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(byte));
      quoted += code;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// A key as TOML needs it: bare when it holds only letters, digits, '-' and
// '_', a basic string otherwise (term names hold only letters and
// parentheses).
std::string TomlKey(const std::string& name) {
  // An empty key cannot be bare in TOML, so it starts as not bare and is written as "".
  bool bare = !name.empty();
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) bare = false;
  }
  return bare ? name : TomlString(name);
}

// A number as TOML reads it back to the same double: the fewest digits
// that do (an integer's digits for a whole number, which the reader takes
// too; %g's forms, exponent, inf and nan included, are TOML's).
std::string TomlNumber(double value) {
  char text[64];
  // The range test comes first because casting a double too large for long long is undefined; inf
  // and nan fail it and go on to %g. Without this branch 100 would be written as 1e+02, the
  // shortest form that reads back.
  if (value > -1e15 && value < 1e15 && value == std::trunc(value)) {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    return text;
  }
  // 0.05 stops at one digit. Seventeen digits are enough for every finite double, and nan, which
  // never equals itself, runs to the end and leaves its text in the buffer.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

std::string TomlPair(double lo, double hi) {
  return "[" + TomlNumber(lo) + ", " + TomlNumber(hi) + "]";
}

// Whether a factor's labels are those its reader gives a factor without
// them (1, 2, ...): the file then gives its name only.
bool NumberedLabels(const FactorNaming& factor) {
  // An empty list counts as numbered too, so a factor with a name and no labels is written without
  // a levels array.
  for (size_t l = 0; l < factor.levels.size(); ++l)
    if (factor.levels[l] != std::to_string(l + 1)) return false;
  return true;
}

void WriteNames(TextDest& dest, const DesignNames& names) {
  if (names.Empty()) return;
  dest.LineEnd();
  dest.WriteLn("[names]");
  if (!names.score.empty()) dest.WriteLn("score = " + TomlString(names.score));
  if (!names.unit.empty()) dest.WriteLn("unit = " + TomlString(names.unit));
  if (!names.scenario.empty()) dest.WriteLn("scenario = " + TomlString(names.scenario));
  for (size_t k = 0; k < names.factors.size(); ++k) {
    const FactorNaming& factor = names.factors[k];
    // The vector has a slot per factor position, so an unnamed factor before a named one is an
    // empty slot; it is skipped, and the letter still comes from the slot's index.
    if (factor.name.empty()) continue;
    // Builds an inline table on one line, such as A = { name = "Cue", levels = ["valid",
    // "invalid"] }.
    std::string line =
        FactorName(static_cast<int>(k) + 1) + " = { name = " + TomlString(factor.name);
    if (!NumberedLabels(factor)) {
      line += ", levels = [";
      for (size_t l = 0; l < factor.levels.size(); ++l)
        line += (l > 0 ? ", " : "") + TomlString(factor.levels[l]);
      line += "]";
    }
    dest.WriteLn(line + " }");
  }
}

// The bounds lo and hi count only for the p and partial_eta2 kinds. kAny leaves the switch and
// shares the final return, so the function returns a string on every path.
std::string TargetValue(const TermTarget& target) {
  switch (target.kind) {
    case TargetKind::kSignificant:
      return "\"significant\"";
    case TargetKind::kNotSignificant:
      return "\"not significant\"";
    case TargetKind::kP:
      return "{ p = " + TomlPair(target.lo, target.hi) + " }";
    case TargetKind::kPartialEta2:
      return "{ partial_eta2 = " + TomlPair(target.lo, target.hi) + " }";
    case TargetKind::kAny:
      break;
  }
  return "\"any\"";
}

// The targets are split over two tables: alpha, pattern and terms under [targets], range and mean
// under [scores]. A header is written only when one of its entries is set.
void WriteTargets(TextDest& dest, const ExerciseTargets& targets) {
  if (targets.alpha || targets.random_pattern || targets.terms) {
    dest.LineEnd();
    dest.WriteLn("[targets]");
    if (targets.alpha) dest.WriteLn("alpha = " + TomlNumber(*targets.alpha));
    if (targets.random_pattern) dest.WriteLn("pattern = \"random\"");
    // value_or returns a vector by value, and the range-for keeps that temporary alive for the
    // whole loop.
    for (const TermTarget& target : targets.terms.value_or(std::vector<TermTarget>{}))
      dest.WriteLn(TomlKey(target.term) + " = " + TargetValue(target));
  }
  if (targets.range || targets.mean) {
    dest.LineEnd();
    dest.WriteLn("[scores]");
    if (targets.range) dest.WriteLn("range = " + TomlPair(targets.range->lo, targets.range->hi));
    if (targets.mean) dest.WriteLn("mean = " + TomlPair(targets.mean->lo, targets.mean->hi));
  }
}

std::string OptionWordsText(const Exercise& ex) {
  std::string text;
  text += ex.run.ShowModel ? "MODEL+" : "MODEL-";
  text += ex.run.ShowEstEq ? " ESTEQ+" : " ESTEQ-";
  text += ex.run.ShowDecomp ? " DECOMP+" : " DECOMP-";
  text += ex.run.Corrected ? " CORRECTED+" : " CORRECTED-";
  if (ex.run.Effects)
    text += " EFFECTS+";  // named only when on: files without it stay as they were
  if (ex.run.Followup) text += " FOLLOWUP+";
  return text;
}

}  // namespace

// Names and targets stay at their defaults here, since the snapshot reads only the model and the
// run and output settings. The terms are collected in term-table order, which LoadDesignEstimates
// relies on when it pairs them by position.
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
    // A term owns TermDf consecutive entries of Estimates from TermStart on: with three levels, A
    // has two, written as [4, -1] for example.
    for (int j = ex.model.TermStart[t]; j < ex.model.TermStart[t] + ex.model.TermDf[t]; ++j) {
      term.values.push_back(ex.model.Estimates[j]);
    }
    terms.push_back(std::move(term));
  }
  settings.estimates = std::move(terms);
  return settings;
}

namespace {

// Where each factor of the opened file stands in the design of ex: the r-th
// within (between) factor at the r-th within (between) factor, or nowhere
// (0). place[k - 1] for factor k of the file.
std::vector<int> FactorPlaces(const Exercise& ex, const DesignSettings& opened) {
  // With two within and one between factor in the file and one within and two between in the
  // design, A goes to 1, B to 0 and C, the first between factor, to 1 + 1 = 2, where its letter is
  // B.
  std::vector<int> place;
  const int within = ex.model.NumWithin;
  const int between = ex.model.NumBetween;
  for (int k = 1; k <= opened.within + opened.between; ++k) {
    const bool is_within = k <= opened.within;
    const int rank = is_within ? k : k - opened.within;
    place.push_back(is_within ? (rank <= within ? rank : 0)
                              : (rank <= between ? within + rank : 0));
  }
  return place;
}

// Answers 0 for a factor number outside the file's design as well, so a letter in a target that
// names no factor of the file counts as having no place.
int PlaceOf(const std::vector<int>& place, int k) {
  return k >= 1 && static_cast<size_t>(k) <= place.size() ? place[static_cast<size_t>(k - 1)] : 0;
}

// The opened file's names on the design of ex (see WrittenBackSpec).
DesignNames PlacedNames(const Exercise& ex, const DesignSettings& opened,
                        const std::vector<int>& place, std::vector<std::string>& dropped) {
  // The copy carries over score, unit and scenario; the factors are emptied and filled again at
  // their new places.
  DesignNames names = opened.names;
  names.factors.clear();
  for (size_t i = 0; i < opened.names.factors.size(); ++i) {
    FactorNaming factor = opened.names.factors[i];
    if (factor.name.empty()) continue;
    const int old_k = static_cast<int>(i) + 1;
    const int k = PlaceOf(place, old_k);
    if (k == 0) {
      const bool is_within = old_k <= opened.within;
      // This message uses the letter from the opened file, as the factor has none in the design
      // now; the one about level labels below uses the new letter.
      dropped.push_back("Factor " + FactorName(old_k) +
                        "'s names are not kept: the design has no " +
                        (is_within ? "within" : "between") + " factor " +
                        std::to_string(is_within ? old_k : old_k - opened.within) + " now");
      continue;
    }
    const size_t levels = static_cast<size_t>(ex.model.Levels[k]);
    if (factor.levels.size() != levels) {
      // Numbered labels are replaced without a message because nothing written by hand is lost: 1,
      // 2 simply becomes 1, 2, 3.
      if (!NumberedLabels(factor)) {
        dropped.push_back("Factor " + FactorName(k) + "'s level labels are not kept: it has " +
                          std::to_string(levels) + " levels now, not " +
                          std::to_string(factor.levels.size()));
      }
      factor.levels.clear();
      factor.ascii_levels.clear();
      for (size_t l = 1; l <= levels; ++l) {
        factor.levels.push_back(std::to_string(l));
        factor.ascii_levels.push_back(std::to_string(l));
      }
    }
    // Growing the vector can leave unnamed slots before k, which WriteNames skips.
    if (names.factors.size() < static_cast<size_t>(k)) names.factors.resize(static_cast<size_t>(k));
    names.factors[static_cast<size_t>(k - 1)] = std::move(factor);
  }
  std::vector<int> counts;
  for (int k = 1; k <= ex.model.NumFactors; ++k) counts.push_back(ex.model.Levels[k]);
  // Letters and numbered labels in place of names may meet a name that is
  // kept: the file would not read back, so less is kept.
  if (std::string twice = RepeatedColumn(names, counts, ex.model.NumWithin); !twice.empty()) {
    // The check runs again after the factors are cleared, and its new text replaces the old in
    // twice, so the second message gives the clash that remained. Both messages are then reported.
    names.factors.clear();
    dropped.push_back("The factors' names are not kept (" + twice + ")");
    if (twice = RepeatedColumn(names, counts, ex.model.NumWithin); !twice.empty()) {
      names = DesignNames{};
      dropped.push_back("No names are kept (" + twice + ")");
    }
  }
  return names;
}

// The effect of the design of ex that the file's effect `term` (its
// factors' letters) is now, or empty: its factors at their places, in
// letter order, and an effect of the design.
std::string PlacedTerm(const Exercise& ex, const std::string& term, const std::vector<int>& place) {
  // Flags by factor number put the letters back in order whatever order the file gave them: if A
  // and C now stand at 1 and 2, "AC" becomes "AB".
  std::vector<bool> in(static_cast<size_t>(ex.model.NumFactors) + 1, false);
  for (char c : term) {
    // A character other than a capital letter has no place, so a subject term such as "S(B)" is
    // turned down here.
    const int k = c >= 'A' && c <= 'Z' ? PlaceOf(place, FactorOfLetter(c)) : 0;
    if (k == 0) return {};
    in[static_cast<size_t>(k)] = true;
  }
  std::string placed;
  for (int k = 1; k <= ex.model.NumFactors; ++k)
    if (in[static_cast<size_t>(k)]) placed += FactorLetter(k);
  // The search starts at 2 because term 1 is the grand mean, and stops before the subject terms.
  for (int t = 2; t <= ex.model.NumFixedTerms; ++t)
    if (ex.model.TermName[static_cast<size_t>(t)] == placed) return placed;
  return {};
}

}  // namespace

DesignSettings WrittenBackSpec(const Exercise& ex, const DesignSettings& opened,
                               std::vector<std::string>& dropped) {
  // Design, options, decimals and estimates come from the run as it is now; opened supplies only
  // names and targets.
  DesignSettings settings = CurrentDesignSpec(ex);
  const std::vector<int> place = FactorPlaces(ex, opened);
  settings.names = PlacedNames(ex, opened, place, dropped);
  settings.targets = opened.targets;
  if (opened.targets.terms) {
    std::vector<TermTarget> kept;
    for (const TermTarget& target : *opened.targets.terms) {
      TermTarget placed = target;
      placed.term = PlacedTerm(ex, target.term, place);
      if (!placed.term.empty()) {
        kept.push_back(std::move(placed));
        continue;
      }
      // A key of the file shows on the screen only when it is plain.
      bool plain = !target.term.empty() && target.term.size() <= 20;
      for (char c : target.term) plain = plain && c > ' ' && c < 0x7F;
      dropped.push_back(plain ? "The target of " + target.term +
                                    " is not kept: the design has no effect in its place now"
                              : std::string("A target is not kept: the design has no such effect"));
    }
    // With no target kept the list is unset, not empty, since an empty one would still make
    // WriteTargets print a [targets] header.
    settings.targets.terms = kept.empty() ? std::nullopt : std::optional(std::move(kept));
  }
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
  // The options go between quotes without escaping, so they must hold no quote, backslash or
  // control character; the words from OptionWordsText meet this.
  if (settings.options) dest.WriteLn("options = \"" + *settings.options + "\"");
  if (settings.decimals) dest.WriteLn("decimals = " + std::to_string(*settings.decimals));
  // TOML assigns a key to the last table header above it, so the top-level keys must all be
  // written before the first table.
  WriteNames(dest, settings.names);
  WriteTargets(dest, settings.targets);
  if (!settings.estimates) return;
  dest.LineEnd();
  dest.WriteLn("[estimates]");
  for (const TermValues& term : *settings.estimates) {
    std::string line = TomlKey(term.term) + " = ";
    // When random is set it wins, and the values of the term are not written.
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
  // One entry more than there are factors, because Levels is used from index 1.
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
  // Built is tested first, and equal counts make NumFactors the settings' own number of factors
  // before the levels are compared.
  if (!ex.model.Built || settings.within != ex.model.NumWithin ||
      settings.between != ex.model.NumBetween || settings.subjects != ex.model.SubjectsPerGroup) {
    return false;
  }
  for (int i = 1; i <= ex.model.NumFactors; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    // A missing level counts as 2, as in SetDesign; otherwise a design put in with a short list
    // would not match itself.
    const int16_t level = k < settings.levels.size() ? settings.levels[k] : int16_t{2};
    if (ex.model.Levels[i] != level) return false;
  }
  return true;
}

void LoadDesignEstimates(Exercise& ex, const DesignSettings& settings) {
  if (!settings.estimates) return;
  const auto& terms = *settings.estimates;
  // Terms are paired by position alone, without a look at their names. When the list is shorter
  // than the term table, the remaining terms keep their estimates.
  for (int t = 1; t <= ex.model.NumTerms && static_cast<size_t>(t) <= terms.size(); ++t) {
    const TermValues& term = terms[static_cast<size_t>(t - 1)];
    const int start = ex.model.TermStart[t];
    for (int k = 0; k < ex.model.TermDf[t]; ++k) {
      if (term.random) {
        // Each value takes one draw, so changing the order of these loops would give another data
        // set from the same random state.
        const int r = RandomInt(ex.random, static_cast<int16_t>(*term.random + 1));
        // With a Maximum of 3, r = 1 gives -3 and r = 4 gives 3; the values lie two apart, so they
        // are odd when the Maximum is odd.
        ex.model.Estimates[start + k] = static_cast<int16_t>(2 * r - 2 - *term.random);
      } else if (static_cast<size_t>(k) < term.values.size()) {
        // An entry without a given value keeps what Estimates held before.
        ex.model.Estimates[start + k] = term.values[static_cast<size_t>(k)];
      }
    }
  }
  // The estimates were written straight into the array, so the model has to be told that its data
  // changed.
  MarkDataChanged(ex.model);
}
