/*
 * Reads a design file written in TOML into DesignSettings and reports the first fault found as one
 * message with the source and, when known, the line. LoadDesignFile reads the file, has its text
 * parsed and checked against the design rules, and builds the model only when estimates are given,
 * because the model alone tells which terms exist and how many values each takes. Faults inside
 * the parsing helpers travel as FileError exceptions and become a message in ParseDesignText, so
 * callers see just false and the error text.
 */
#include "command/design_file_reader.h"

#include <toml++/toml.h>

#include <algorithm>
#include <limits>
#include <map>
#include <new>

#include "command/design_check.h"
#include "command/design_names.h"
#include "command/design_targets.h"
#include "command/input_file.h"
#include "command/shown_text.h"
#include "command/toml_nesting.h"
#include "driver/estimate_editor.h"
#include "model/model_state.h"
#include "platform/error.h"
#include "reports/exercise.h"
#include "settings/output_settings.h"
#include "units/progress.h"

namespace {

// An error of the file: "source:LINE: text".
struct FileError {
  // 0 when the blamed key is not in the file; At then leaves the line out of the message.
  int line;
  std::string text;
};

int LineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

// Checks the range on the 64-bit value before narrowing, so 40000 is refused instead of wrapping
// to a negative number. lo and hi must themselves fit 16 bits. A float such as 2.0 is not an
// integer node and is refused too.
int16_t SixteenBit(const toml::node& node, const std::string& what, int64_t lo, int64_t hi) {
  const auto* value = node.as_integer();
  if (value == nullptr) throw FileError{LineOf(node), what + " must be a whole number"};
  const int64_t v = value->get();
  if (v < lo || v > hi) {
    throw FileError{LineOf(node), what + " must be from " + std::to_string(lo) + " to " +
                                      std::to_string(hi) + " (it is " + std::to_string(v) + ")"};
  }
  return static_cast<int16_t>(v);
}

// Takes either a list of fixed estimates or { random = MAX }. The length of the list is not
// checked here, since the number wanted is known only from the built model; MatchEstimates
// compares it.
TermValues ReadTerm(const std::string& name, const toml::node& node) {
  TermValues term;
  term.term = name;
  term.line = LineOf(node);
  const std::string what = "the estimates of " + name;
  if (const auto* array = node.as_array()) {
    for (const toml::node& element : *array) {
      term.values.push_back(SixteenBit(element, "each estimate of " + name, -32768, 32767));
    }
    return term;
  }
  if (const auto* table = node.as_table()) {
    for (auto&& [key, value] : *table) {
      if (key.str() != "random") {
        throw FileError{
            static_cast<int>(key.source().begin.line),
            what + ": unknown key \"" + std::string(key.str()) + "\" (write { random = MAX })"};
      }
      term.random = SixteenBit(value, "the Maximum of " + name, 0, kMaxRandomMaximum);
    }
    // An empty table { } passes the loop without setting random and is caught here.
    if (!term.random) throw FileError{term.line, what + ": write { random = MAX }"};
    return term;
  }
  throw FileError{term.line, what + " must be an array of whole numbers or { random = MAX }"};
}

// Works in two passes: the loop stores each key's value, then the checks that need several keys
// together run on the finished settings. Throws FileError at the first fault, leaving in settings
// what was read until then.
void ReadTable(const toml::table& root, DesignSettings& settings) {
  std::map<std::string, int> lines;
  const toml::node* names = nullptr;  // read once the design is known
  // toml++ keeps a table sorted by key, so this order is alphabetical, not that of the file: names
  // comes up before within, which is why it has to wait. With several faults, the one reported
  // need not be the topmost in the file.
  for (auto&& [key, node] : root) {
    const std::string name(key.str());
    const int line = static_cast<int>(key.source().begin.line);
    lines[name] = line;
    if (name == "within") {
      // The full 16-bit range is let through on purpose: within = -1 then reaches CheckDesign,
      // which explains that a factor count cannot be negative.
      settings.within = SixteenBit(node, "within", -32768, 32767);
    } else if (name == "between") {
      settings.between = SixteenBit(node, "between", -32768, 32767);
    } else if (name == "subjects") {
      settings.subjects = SixteenBit(node, "subjects", -32768, 32767);
    } else if (name == "levels") {
      const auto* array = node.as_array();
      if (array == nullptr) throw FileError{line, "levels must be an array of whole numbers"};
      for (const toml::node& element : *array) {
        settings.levels.push_back(SixteenBit(element, "each level", -32768, 32767));
      }
    } else if (name == "options") {
      const auto* text = node.as_string();
      if (text == nullptr) throw FileError{line, "options must be a text of option words"};
      if (std::string why = OptionWordsProblem(text->get()); !why.empty()) {
        throw FileError{line, "options: " + why};
      }
      // The text is kept as written, commas included; only the check worked on a changed copy.
      settings.options = text->get();
    } else if (name == "decimals") {
      settings.decimals = SixteenBit(node, "decimals", 0, kMostDecimalPlaces);
    } else if (name == "estimates") {
      const auto* table = node.as_table();
      if (table == nullptr) throw FileError{line, "estimates must be a table of terms"};
      std::vector<TermValues> terms;
      for (auto&& [term, values] : *table)
        terms.push_back(ReadTerm(std::string(term.str()), values));
      settings.estimates = std::move(terms);
    } else if (name == "names") {
      names = &node;
    } else if (name == "targets" || name == "scores") {
      const auto* table = node.as_table();
      if (table == nullptr) throw FileError{line, name + " must be a table"};
      TargetTableError bad;
      // Both tables fill the same settings.targets; the key only chooses which reader runs.
      if (!(name == "targets" ? ReadTargetsTable : ReadScoresTable)(*table, settings.targets, bad))
        throw FileError{bad.line, bad.text};
    } else {
      throw FileError{line, "unknown key \"" + name +
                                "\" (the keys are within, between, subjects, levels, options, "
                                "decimals, [estimates], [targets], [scores] and [names])"};
    }
  }
  // Finds the line of a setting named by a DesignFault, whose field names match the file's keys.
  const auto line_of = [&](const std::string& field) {
    auto it = lines.find(field);
    return it == lines.end() ? 0 : it->second;
  };
  // Must come before the factor count is converted to size_t: a negative sum would become a huge
  // number there.
  const DesignFault fault = CheckDesign(settings);
  if (!fault.text.empty()) throw FileError{line_of(fault.field), fault.text};
  const size_t factors = static_cast<size_t>(settings.within + settings.between);
  // CheckDesign lets missing levels count as 2, but a file that has the key must give one per
  // factor: levels = [3] with two factors is refused with "levels has 1 value for 2 factors".
  // Leaving the key out altogether is allowed.
  if (lines.count("levels") != 0 && settings.levels.size() != factors) {
    throw FileError{line_of("levels"), "levels has " + std::to_string(settings.levels.size()) +
                                           (settings.levels.size() == 1 ? " value" : " values") +
                                           " for " + std::to_string(factors) +
                                           (factors == 1 ? " factor" : " factors")};
  }
  settings.estimates_line = line_of("estimates");
  if (names != nullptr) {
    // The names are read against a complete list of levels: one within and one between factor
    // without a levels key give {2, 2}.
    std::vector<int> levels;
    for (size_t k = 0; k < factors; ++k)
      levels.push_back(k < settings.levels.size() ? settings.levels[k] : 2);
    const NamesFault wrong = ReadDesignNames(*names, levels, settings.within, settings.names);
    if (!wrong.text.empty()) throw FileError{wrong.line, wrong.text};
  }
}

std::string At(const std::string& source, int line) {
  return line > 0 ? source + ":" + std::to_string(line) + ": " : source + ": ";
}

}  // namespace

// Checks everything that needs no model; whether the estimates fit the design's terms is left to
// MatchEstimates. After false, settings may be partly filled and should not be used.
bool ParseDesignText(std::string_view text, const std::string& source, DesignSettings& settings,
                     std::string& error) {
  // Starting from fresh settings matters because levels are appended: values left from an earlier
  // call would otherwise stay in front.
  settings = DesignSettings{};
  // The parser descends once per level of nesting: a file nested thousands
  // deep would overflow its stack, so it never gets such a file.
  if (const int line = TomlTooDeepLine(text); line > 0) {
    error = At(source, line) + "keys, tables or arrays nest more than " +
            std::to_string(kMostTomlNesting) + " levels deep (a design file needs three)";
    return false;
  }
  try {
    const toml::table root = toml::parse(text, source);
    ReadTable(root, settings);
  } catch (const toml::parse_error& e) {
    // The parser's words may quote the text it stopped at, line end and all.
    error = At(source, static_cast<int>(e.source().begin.line)) + ShownText(e.description());
    return false;
  } catch (const FileError& e) {
    // These messages can quote keys and option words from the file, so they go through ShownText
    // as well.
    error = At(source, e.line) + ShownText(e.text);
    return false;
  }
  return true;
}

bool ReadDesignFile(const std::string& path, DesignSettings& settings, std::string& error) {
  std::string text;
  if (!ReadInputFile(path, text, error)) return false;
  return ParseDesignText(text, path, settings, error);
}

bool LoadDesignFile(const std::string& path, DesignSettings& settings, std::string& error) {
  if (!ReadDesignFile(path, settings, error)) return false;
  if (!settings.estimates) return true;
  // The design is checked, so the build can only run out of memory; it
  // reports that as an Error and prints nothing; its progress is not shown.
  ScopedProgressReporter silent(nullptr);
  try {
    // The exercise serves only to learn the terms and is dropped afterwards; what remains is the
    // reordered estimates in settings.
    Exercise ex;
    BuildDesignModel(ex, settings);
    error = MatchEstimates(ex.model, settings, path);
  } catch (const Error& e) {
    error = path + ": the model of this design cannot be built (" +
            (e.Code() == ErrorCode::kOutOfMemory ? std::string("out of memory") : e.Message()) +
            ")";
  } catch (const std::bad_alloc&) {
    error = path + ": the model of this design cannot be built (out of memory)";
  }
  // Success is read from error: MatchEstimates assigns an empty text when all fits, and both
  // handlers set a text that is not empty.
  return error.empty();
}

// Checks the estimates against the model's terms and puts them in the model's order, so that
// afterwards entry t - 1 belongs to term t, terms being counted from 1. Returns the reason on
// failure, with the estimates left as they were.
std::string MatchEstimates(const ModelState& model, DesignSettings& settings,
                           const std::string& source) {
  if (!settings.estimates) return {};
  std::vector<TermValues>& given = *settings.estimates;
  std::vector<TermValues> ordered;
  std::string names;
  for (int t = 1; t <= model.NumTerms; ++t) {
    names += std::string(t > 1 ? ", " : "") + model.TermName[static_cast<size_t>(t)];
  }
  // Unknown names are looked for before missing terms. If the file writes "a" for the term A, the
  // message names the misspelt "a" and lists the valid terms, rather than saying that A has no
  // values. The comparison is exact, case included.
  for (const TermValues& term : given) {
    bool known = false;
    for (int t = 1; t <= model.NumTerms; ++t)
      known = known || term.term == model.TermName[static_cast<size_t>(t)];
    if (!known) {
      return At(source, term.line) + "the design has no term \"" + term.term +
             "\" (its terms: " + names + ")";
    }
  }
  for (int t = 1; t <= model.NumTerms; ++t) {
    const std::string& name = model.TermName[static_cast<size_t>(t)];
    auto it = std::find_if(given.begin(), given.end(),
                           [&](const TermValues& term) { return term.term == name; });
    if (it == given.end()) {
      return At(source, settings.estimates_line) + "[estimates] gives no values for the term " +
             name;
    }
    const size_t wanted = static_cast<size_t>(model.TermDf[t]);
    // A list must have exactly TermDf values: with TermDf 2, [4, -1] is accepted and [4, -1, -3]
    // gives "takes 2 values, not 3". A random term has no list to count.
    if (!it->random && it->values.size() != wanted) {
      return At(source, it->line) + "the term " + name + " takes " + std::to_string(wanted) +
             (wanted == 1 ? " value" : " values") + ", not " + std::to_string(it->values.size());
    }
    ordered.push_back(*it);
  }
  // Replaced only once every term has passed, since the iterators and the error returns above
  // still rely on the old list.
  given = std::move(ordered);
  return {};
}
