// The arguments of `kestra make`, parsed with CLI11, checked, and turned into
// the plan of a class set.
#include "command/make_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <tuple>

#include "command/class_set.h"
#include "command/design_check.h"
#include "command/design_file_reader.h"
#include "command/input_file.h"
#include "command/latex_id.h"
#include "command/latex_names.h"
#include "command/make_formats.h"
#include "command/near_miss.h"
#include "command/roster.h"
#include "command/shown_text.h"
#include "command/student_seeds.h"
#include "command/target_words.h"
#include "command/unicode_text.h"
#include "platform/exit_codes.h"
#include "screen/screen_header.h"
#include "settings/environment.h"
#include "settings/output_settings.h"

namespace fs = std::filesystem;

namespace {

// The bound for both ways of naming students, checked in ClassSetStudents: a --count beyond it is
// refused, and so is a roster with more students.
constexpr int kMostExercises = 100000;
// Shared by ParseWholeNumbers and ClassSetStudents, which both parse --count, so that either
// refuses it in the same words.
constexpr char kCountTakes[] = "a whole number of students, e.g. 30";

constexpr char kDescription[] =
    "Makes a class set of exercises: for every student a data set of the design\n"
    "drawn at random from the student's own seeds, with its problem sheet and its\n"
    "key; or the data set of a design file.";

constexpr char kFooter[] =
    "\n"
    "Exercises:\n"
    "  --seed S1,S2,S3 makes one exercise from these seeds (as Student mode does with\n"
    "  KESTRA_SEED=S1,S2,S3); its files go straight into the --out folder.\n"
    "  --count N (ids 001, 002, ...) or --students FILE (one student a line, the id\n"
    "  first, ended by a comma or a tab; empty lines and lines starting with # are\n"
    "  skipped; a roster that begins with a header line, as a spreadsheet or a\n"
    "  learning platform exports it, needs --id-column, the name or the number of\n"
    "  its column of ids) make one exercise per student in the folder DIR/ID, its\n"
    "  seeds derived from the secret and the id by HMAC-SHA256, so that the same\n"
    "  secret makes the same class set again. Give the secret with --secret-file\n"
    "  FILE (its first line; blanks at its ends are refused) or the variable\n"
    "  KESTRA_SECRET: a --secret on the command line can be seen by other users of\n"
    "  the machine. The secret is never written anywhere.\n"
    "\n"
    "Files: DIR is the class set's folder; DIR/index.csv lists every exercise with\n"
    "its seeds and files. The class set is written beside DIR and takes its place\n"
    "only when it is whole. DIR may be missing or empty; --force replaces a class\n"
    "set that Kestra made, never another folder.\n"
    "\n"
    "Exit codes: 0 done; 2 refused, nothing written (a bad argument, roster or\n"
    "design file, DIR not usable, another run writing DIR); 1 a failure while\n"
    "writing; 128+n stopped by signal n. DIR is as it was unless the code is 0.\n";

// The parser writes into these fields by reference, so the object must outlive the parse. Each
// *_text field is filled by CLI11 first and its number by ParseWholeNumbers afterwards; an empty
// optional means that the option was not given, which keeps the default in force.
struct Arguments {
  // The numbers as typed, checked by ParseWholeNumbers (CLI11 would take
  // " 5" or 0x10), and their values.
  std::string within_text, between_text, subjects_text, count_text, decimals_text, jobs_text;
  // One entry per value the parser hands over, each of which may itself be a comma list.
  // ParseWholeNumbers splits them and appends to levels in order, so "3,2" followed by "4" gives
  // 3, 2, 4.
  std::vector<std::string> levels_text;
  std::optional<long long> within, between, subjects;
  std::vector<long long> levels;
  std::string design_file;
  std::string seed;
  std::optional<long long> count;
  std::string id_column;
  std::string students;
  std::string secret;
  std::string secret_file;
  std::string options;
  std::optional<long long> decimals;
  std::optional<long long> jobs;
  std::vector<std::string> formats;
  std::string paper;
  bool answer_space = false;
  std::string out;
  bool force = false;
  // The targets as typed (target_words.h).
  std::string targets, pattern, alpha, range, mean;
};

// The command line's targets: each option given replaces the design file's
// part (OverlaidTargets). False with why.
bool CommandTargets(const Arguments& a,
                    const std::vector<std::pair<CLI::Option*, const char*>>& given,
                    ExerciseTargets& targets, std::string& why) {
  // Whether an option was given is asked of the parser, not read from an empty text, so an option
  // given an empty value still reaches its check. A name missing from given counts as not given.
  const auto has = [&](const char* name) {
    return std::any_of(given.begin(), given.end(), [&](const auto& g) {
      return std::string(g.second) == name && g.first->count() > 0;
    });
  };
  if (has("--targets")) {
    std::vector<TermTarget> terms;
    if (!ParseTargetList(a.targets, terms, why)) return false;
    targets.terms = std::move(terms);
  }
  if (has("--pattern")) {
    if (a.pattern != "random") {
      why = "--pattern: \"" + a.pattern + "\" is not a pattern (--pattern takes random)";
      return false;
    }
    // This sees a conflict only because --targets was handled first. The caller passes an
    // ExerciseTargets of its own, so terms set here come from the command line and never from the
    // design file, whose terms do not stop --pattern random at this point.
    if (targets.terms) {
      why = "--pattern random draws every term's target: give it without --targets";
      return false;
    }
    targets.random_pattern = true;
  }
  if (has("--alpha")) {
    double alpha = 0.0;
    if (!ParseDecimal(a.alpha, alpha)) {
      why = "--alpha: \"" + a.alpha + "\" is not a number (--alpha takes e.g. 0.05)";
      return false;
    }
    if (std::string problem = AlphaProblem(alpha); !problem.empty()) {
      why = "--alpha: " + problem;
      return false;
    }
    targets.alpha = alpha;
  }
  // Both options share one parser, and the tuple carries where the text is and where the interval
  // goes. The value is parsed into a local first, so an interval that is refused is not stored;
  // parts accepted earlier do stay in targets when this returns false.
  for (auto [name, text, interval] : {std::tuple{"--range", &a.range, &targets.range},
                                      std::tuple{"--mean", &a.mean, &targets.mean}}) {
    if (!has(name)) continue;
    ValueInterval value;
    if (!ParseValueInterval(*text, name, value, why)) return false;
    *interval = value;
  }
  return true;
}

// What is known of one format while the arguments are read. The entry owns its writer, and
// plan.formats later borrows it as a plain pointer, so the vector of entries must live until
// MakeClassSet returns. The group belongs to the CLI::App and is null when the format has no
// options of its own.
struct FormatEntry {
  const MakeFormatRow* row;
  std::unique_ptr<MakeFormat> writer;
  CLI::Option_group* group;
  bool chosen = false;
};

// The cast does not check: the caller must have made sure that the value lies in -32768..32767,
// since 40000 would come out as -25536. An empty value stays empty.
std::optional<int16_t> Sixteen(const std::optional<long long>& value) {
  if (!value) return std::nullopt;
  return static_cast<int16_t>(*value);
}

// A whole number as typed: an optional minus sign and decimal digits,
// nothing else (no blanks, no 0x, no +). False with why not, naming the
// option and what it takes.
bool ParseWhole(const std::string& text, const std::string& option, const char* takes,
                long long& value, std::string& error) {
  const std::string how = std::string(" (") + option + " takes " + takes + ")";
  if (text.empty()) {
    error = option + ": the value is empty" + how;
    return false;
  }
  // The index of the first digit, 1 after a minus sign. A lone "-" then has a size equal to it and
  // is refused below, and in "--5" the second sign is found as a character that is not a digit.
  const size_t digits = text.front() == '-' ? 1 : 0;
  if (text.size() == digits || text.find_first_not_of("0123456789", digits) != std::string::npos) {
    error = option + ": \"" + text + "\" is not a whole number" + how;
    return false;
  }
  // Any number of 18 digits fits a long long, whose largest value has 19, so std::stoll below
  // cannot throw. Leading zeros count as digits: a 5 written with 18 zeros before it is refused as
  // too large.
  if (text.size() - digits > 18) {
    error = option + ": " + text + " is far too large" + how;
    return false;
  }
  value = std::stoll(text);
  return true;
}

// Every number of the command line: the single ones and the levels.
bool ParseWholeNumbers(Arguments& a, const std::vector<std::pair<CLI::Option*, const char*>>& given,
                       std::string& error) {
  // Joins each option's name to its text, its value and the words of its refusal. A number is
  // parsed only if its name also stands in the caller's list given; one that is missing there is
  // passed over silently, so a new option needs an entry in both.
  const struct {
    const char* name;
    const std::string* text;
    std::optional<long long>* value;
    const char* takes;
  } kNumbers[] = {
      {"--within", &a.within_text, &a.within, "a whole number of factors, e.g. 1"},
      {"--between", &a.between_text, &a.between, "a whole number of factors, e.g. 1"},
      {"--subjects", &a.subjects_text, &a.subjects, "a whole number of subjects, e.g. 4"},
      {"--count", &a.count_text, &a.count, kCountTakes},
      {"--decimals", &a.decimals_text, &a.decimals, "a whole number of places, e.g. 2"},
      {"--jobs", &a.jobs_text, &a.jobs, "a whole number of exercises made at once, e.g. 4"},
  };
  for (const auto& number : kNumbers) {
    const auto it = std::find_if(given.begin(), given.end(), [&](const auto& g) {
      return std::string(g.second) == number.name;
    });
    // An option that was not given leaves its optional empty. One given with an empty text goes on
    // to ParseWhole, which refuses it.
    if (it == given.end() || it->first->count() == 0) continue;
    long long value = 0;
    if (!ParseWhole(*number.text, number.name, number.takes, value, error)) return false;
    *number.value = value;
  }
  constexpr char kLevels[] = "whole numbers separated by commas, e.g. 3,2,4";
  for (const std::string& item : a.levels_text) {
    // An empty item gets a message of its own, as there is no list to quote; without this test the
    // loop below would call it a list with an empty value.
    if (item.empty()) {
      error = std::string("--levels: the list is empty (--levels takes ") + kLevels + ")";
      return false;
    }
    size_t pos = 0;
    // The bound includes item.size() so that a trailing comma is noticed. In "3,2," the last round
    // starts at 4, the size, finds an empty piece and refuses it; in "3,2" the last piece ends at
    // 3, pos becomes 4 and the loop ends.
    while (pos <= item.size()) {
      size_t end = item.find(',', pos);
      if (end == std::string::npos) end = item.size();
      const std::string piece = item.substr(pos, end - pos);
      if (piece.empty()) {
        error = "--levels: \"" + item + "\" has an empty value (--levels takes " + kLevels + ")";
        return false;
      }
      long long value = 0;
      if (!ParseWhole(piece, "--levels", kLevels, value, error)) return false;
      a.levels.push_back(value);
      pos = end + 1;
    }
  }
  return true;
}

// The secret of a class set, from exactly one of --secret, --secret-file and
// KESTRA_SECRET (the options before the variable).
bool FindSecret(const Arguments& a, bool secret_given, bool file_given, std::string& secret,
                std::string& error) {
  // Only the two options conflict with each other. The variable is read when neither is given, so
  // a KESTRA_SECRET left set in the shell does not get in the way of an option.
  if (secret_given && file_given) {
    error = "give the secret once: --secret or --secret-file";
    return false;
  }
  if (file_given) {
    if (!ReadInputFile(a.secret_file, secret, error)) {
      error = "--secret-file " + error;
      return false;
    }
    if (std::string why = SecretOfFileText(secret); !why.empty()) {
      error = "--secret-file " + a.secret_file + ": " + why;
      return false;
    }
  } else if (secret_given) {
    secret = a.secret;
  } else if (const char* env = std::getenv("KESTRA_SECRET"); env != nullptr) {
    secret = env;
  } else {
    error = "--count and --students need a secret: --secret-file FILE, KESTRA_SECRET or --secret";
    return false;
  }
  // One test for all three sources. A variable that is set but empty therefore ends here, with a
  // different message from a variable that is not set at all.
  if (secret.empty()) {
    error = "the secret is empty";
    return false;
  }
  return true;
}

// The widest description of an option in the help: the descriptions start
// in column 29 (in a group), so that every line fits 80 columns.
constexpr size_t kHelpTextWidth = 50;

// text broken into lines of at most width characters at blanks; each
// paragraph (a line of text) on lines of its own, the lines after its first
// indented by two blanks.
std::string Wrapped(const std::string& text, size_t width) {
  // Words are gathered in line, which is flushed when the next one would pass the width. With
  // width 10, "aaaa bbbb cccc" fills 9 characters with two words; the third would make 14, so it
  // starts a new line as "  cccc". A word is never split, so one longer than the width runs over
  // it.
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line;
    size_t limit = width;
    size_t pos = start;
    while (pos < end) {
      size_t word_end = text.find(' ', pos);
      // The search for a blank runs through the whole text and may land in a later paragraph, so
      // it is cut back to the end of this one.
      if (word_end == std::string::npos || word_end > end) word_end = end;
      const std::string word = text.substr(pos, word_end - pos);
      if (!line.empty() && line.size() + 1 + word.size() > limit) {
        out += line + "\n";
        line = "  ";
        limit = width;
      } else if (!line.empty() && line != "  ") {
        line += ' ';
      }
      line += word;
      pos = word_end + 1;
    }
    out += line;
    // The last paragraph gets no newline after it. Leaving here also ends the loop for an empty
    // text, which gives an empty result.
    if (end >= text.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

// Help lines show each option with its value's name only, and descriptions
// wrapped to fit 80 columns; the rules between options are told in the
// description and the footer.
class HelpFormatter final : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* option) const override {
    return option->get_type_name().empty() ? std::string() : " " + option->get_type_name();
  }
  std::string make_option_desc(const CLI::Option* option) const override {
    return Wrapped(CLI::Formatter::make_option_desc(option), kHelpTextWidth);
  }
};

// "; did you mean --levels?" for the first word of args that looks like an
// option of none of app's names but is near one; empty otherwise.
std::string OptionSuggestion(CLI::App& app, const std::vector<std::string>& args) {
  // The names come from the app itself and from its option groups, which CLI11 keeps as
  // subcommands; the app's own list would lack nearly every option of this command.
  std::vector<std::string> names;
  const auto add = [&](const CLI::App& from) {
    for (const CLI::Option* option : from.get_options()) {
      for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    }
  };
  add(app);
  for (const CLI::App* group : app.get_subcommands([](CLI::App*) { return true; })) add(*group);
  for (const std::string& arg : args) {
    // Values, short options and a bare "--" are passed over. What follows an equals sign is cut
    // off next, so "--level=3" is compared as "--level".
    if (arg.rfind("--", 0) != 0 || arg.size() < 3) continue;
    const std::string word = arg.substr(0, arg.find('='));
    if (std::find(names.begin(), names.end(), word) != names.end()) continue;
    const std::string meant = NearestName(word, names);
    // The first unknown word decides, even if nothing is near it; later words are not tried. When
    // every word is known, as with a missing --out, the loop runs out and nothing is suggested.
    return meant.empty() ? std::string() : "; did you mean " + meant + "?";
  }
  return {};
}

// One line, whatever the text quotes: control bytes, a NUL and bytes that
// are not UTF-8 are written as escapes.
void PrintError(std::FILE* err, const std::string& text) {
  const std::string shown = ShownText(text);
  std::fputs("kestra make: ", err);
  std::fwrite(shown.data(), 1, shown.size(), err);
  std::fputc('\n', err);
}

}  // namespace

// Works in a fixed order: declare the options, parse, check each part while filling a
// ClassSetPlan, then hand the plan to MakeClassSet. A problem found on the way ends the run with
// one line on err and the status of ErrorCode::kBadSetting, before MakeClassSet is reached, so new
// checks belong ahead of that call.
int RunMakeCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
                   bool err_is_terminal) {
  Arguments a;
  CLI::App app(kDescription, "kestra make");
  app.footer(kFooter);
  app.formatter(std::make_shared<HelpFormatter>());
  // Goes together with kHelpTextWidth: descriptions of 50 characters starting in column 29 end in
  // column 78. Widening this column means narrowing that width.
  app.get_formatter()->column_width(26);
  app.set_version_flag("--version", KestraVersion(), "print the version of Kestra");

  auto* design = app.add_option_group("Design", "The design: counts and levels, or a design file");
  auto* within =
      design->add_option("--within", a.within_text, "within-subjects factors (default 0)")
          ->type_name("N");
  auto* between =
      design->add_option("--between", a.between_text, "between-subjects factors (default 0)")
          ->type_name("N");
  auto* subjects =
      design->add_option("--subjects", a.subjects_text, "subjects per group (default 3)")
          ->type_name("N");
  auto* levels = design
                     ->add_option("--levels", a.levels_text,
                                  "levels of A, B, ... (within factors first; 2 where not given)")
                     ->type_name("L1,L2,...");
  auto* design_file = design->add_option("--design", a.design_file, "a design file (TOML) instead")
                          ->type_name("FILE");
  // A design file states the whole design, so none of the four counts may stand beside it. The
  // target options are not excluded, because they replace single parts of the file's targets.
  for (CLI::Option* o : {within, between, subjects, levels}) o->excludes(design_file);

  auto* exercises = app.add_option_group("Exercises");
  auto* seed = exercises->add_option("--seed", a.seed, "one exercise with these seeds (0..29999)")
                   ->type_name("S1,S2,S3");
  auto* count =
      exercises->add_option("--count", a.count_text, "this many students, ids 001, 002, ...")
          ->type_name("N");
  auto* students = exercises->add_option("--students", a.students, "the students of a roster file")
                       ->type_name("FILE");
  auto* secret = exercises->add_option("--secret", a.secret, "the secret of the class set's seeds")
                     ->type_name("TEXT");
  auto* secret_file =
      exercises->add_option("--secret-file", a.secret_file, "read the secret from a file")
          ->type_name("FILE");
  auto* id_column =
      exercises
          ->add_option("--id-column", a.id_column,
                       "the roster's column of ids: its name in the header line, or its number "
                       "(1 is the first)")
          ->type_name("NAME|N");
  // These rules make --seed, --count and --students exclude one another, so the code after the
  // parse can take them as alternatives without testing for two at once. CLI11 reports a breach as
  // a ParseError.
  id_column->needs(students);
  count->excludes(students);
  seed->excludes(count)->excludes(students);

  auto* output = app.add_option_group("Output");
  output->add_option("--options", a.options, "option words, e.g. \"MODEL- CORRECTED+\"")
      ->type_name("WORDS");
  auto* decimals =
      output->add_option("--decimals", a.decimals_text, "decimal places of the values (0..154)")
          ->type_name("P");
  // Each format's help begins after a newline, which Wrapped treats as a new paragraph, so every
  // format starts on its own line of the help.
  std::string format_help = "formats, comma-separated (default text)";
  for (const auto& row : MakeFormats())
    format_help += std::string("\n") + row.name + ": " + row.help;
  output->add_option("--format", a.formats, format_help)->delimiter(',')->type_name("LIST");
  auto* paper = output
                    ->add_option("--paper", a.paper,
                                 "the paper of the LaTeX documents: a4 (default) or letter")
                    ->type_name("a4|letter");
  auto* answer_space =
      output->add_flag("--answer-space", a.answer_space,
                       "the LaTeX problem sheets end with an empty ANOVA table to fill in by hand");
  // CLI11 refuses a command without --out, but an --out with an empty text gets through the parse
  // and is refused further down.
  output->add_option("--out", a.out, "the output folder (created)")->required()->type_name("DIR");
  output->add_flag("--force", a.force, "replace the class set in DIR");
  auto* jobs = output
                   ->add_option("--jobs", a.jobs_text,
                                "exercises made at once (default: the machine's cores); the "
                                "files are the same for every N")
                   ->type_name("N");

  auto* chosen = app.add_option_group("Targets", "The outcomes and scores of the exercises");
  auto* targets_option =
      chosen
          ->add_option("--targets", a.targets,
                       "per term: significant (sig), not significant (ns, p >= 0.20) or any, "
                       "e.g. \"A=sig,B=ns,AB=any\"")
          ->type_name("LIST");
  auto* pattern_option =
      chosen
          ->add_option("--pattern", a.pattern,
                       "random: each exercise draws which terms are significant, half and half")
          ->type_name("random");
  auto* alpha_option =
      chosen->add_option("--alpha", a.alpha, "the level of significance (default 0.05)")
          ->type_name("P");
  auto* range_option =
      chosen->add_option("--range", a.range, "every score lies in MIN..MAX, e.g. 200,2000")
          ->type_name("MIN,MAX");
  auto* mean_option =
      chosen->add_option("--mean", a.mean, "the grand mean lies in LO..HI, e.g. 500,700")
          ->type_name("LO,HI");

  // Every format's writer is made before the parse, chosen or not, since the parser must know the
  // options of all formats to read the arguments; which ones are wanted is known only afterwards.
  std::vector<FormatEntry> formats;
  for (const auto& row : MakeFormats()) {
    FormatEntry entry{&row, row.create(), nullptr};
    entry.group = app.add_option_group(std::string("Format ") + row.name);
    entry.writer->AddOptions(*entry.group);
    // A group holds the help flag of its own; a format without options of
    // its own gets no group.
    const auto options = entry.group->get_options(
        [&](const CLI::Option* o) { return o != entry.group->get_help_ptr(); });
    // The app owns the group, so removing it leaves the pointer dangling. It is set to null, which
    // the check of unchosen formats tests before it looks at a group's options.
    if (options.empty()) {
      app.remove_subcommand(entry.group);
      entry.group = nullptr;
    }
    // Moving the entry moves the unique_ptr and not the writer, which stays at its address, so
    // options bound to its members in AddOptions remain valid as the vector grows.
    formats.push_back(std::move(entry));
  }

  try {
    // This overload of parse takes its arguments last first, so they are turned round here; args
    // itself stays in order for OptionSuggestion.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // CLI11 reports help and version by exceptions that derive from ParseError, so their handlers
    // must stand before the general one, or --help would be printed as an error.
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), out);
    return FlushedStatus(out);
  } catch (const CLI::CallForVersion&) {
    std::fprintf(out, "kestra %s\n", KestraVersion());
    return FlushedStatus(out);
  } catch (const CLI::ParseError& e) {
    // One line: CLI11's words, a suggestion, and where the arguments are told.
    PrintError(err, std::string(e.what()) + OptionSuggestion(app, args) +
                        " (kestra make --help lists the arguments)");
    return ExitStatus(ErrorCode::kBadSetting);
  }
  // Prints and gives the exit status but does not leave the function: each use must be "return
  // fail(...)".
  const auto fail = [&](const std::string& text) {
    PrintError(err, text);
    return ExitStatus(ErrorCode::kBadSetting);
  };
  {
    std::string why;
    if (!ParseWholeNumbers(a,
                           {{within, "--within"},
                            {between, "--between"},
                            {subjects, "--subjects"},
                            {count, "--count"},
                            {decimals, "--decimals"},
                            {jobs, "--jobs"}},
                           why)) {
      return fail(why);
    }
  }
  // SOURCE_DATE_EPOCH fixes the creation time that the files record.
  if (const SourceDateEpoch epoch = ReadSourceDateEpoch(); !epoch.error.empty()) {
    return fail(epoch.error);
  }

  // The design.
  ClassSetPlan plan;
  std::string error;
  // From here on the design has one of two sources. Both fill plan.design and meet again at
  // DesignProblem.
  const bool from_file = design_file->count() > 0;
  if (from_file) {
    if (!ReadDesignFile(a.design_file, plan.design, error)) return fail(error);
    const std::string source = a.design_file;
    // Captures its own copy of the file's name, so the callback kept in the plan does not depend
    // on the Arguments object.
    plan.match_estimates = [source](const ModelState& model, DesignSettings& settings) {
      return MatchEstimates(model, settings, source);
    };
  } else {
    for (auto [value, name] : {std::pair{&a.within, "--within"}, std::pair{&a.between, "--between"},
                               std::pair{&a.subjects, "--subjects"}}) {
      // Tested while the value is still a long long, before Sixteen narrows it. Negative numbers
      // within 16 bits pass here and go on to DesignProblem.
      if (*value && (**value < -32768 || **value > 32767)) {
        return fail(std::string(name) + ": " + std::to_string(**value) +
                    " is not a 16-bit whole number");
      }
    }
    // Only the numbers that were given are written, so the others keep what a fresh DesignSettings
    // holds.
    if (a.within) plan.design.within = *Sixteen(a.within);
    if (a.between) plan.design.between = *Sixteen(a.between);
    if (a.subjects) plan.design.subjects = *Sixteen(a.subjects);
    for (long long level : a.levels) {
      if (level < -32768 || level > 32767) {
        return fail("--levels: " + std::to_string(level) + " is not a 16-bit whole number");
      }
      plan.design.levels.push_back(static_cast<int16_t>(level));
    }
  }
  if (std::string problem = DesignProblem(plan.design); !problem.empty()) {
    return fail((from_file ? a.design_file + ": " : std::string("the design: ")) + problem);
  }
  // True when the design file holds estimates and so describes its own data set. This rules out a
  // class set and targets that choose the draw, and it is passed on to the exercises and the
  // formats.
  const bool teacher = plan.design.estimates.has_value();
  {
    // Starts empty so that it holds nothing but the command line's parts; OverlaidTargets then
    // lays them over those of the design file.
    ExerciseTargets typed;
    if (!CommandTargets(a,
                        {{targets_option, "--targets"},
                         {pattern_option, "--pattern"},
                         {alpha_option, "--alpha"},
                         {range_option, "--range"},
                         {mean_option, "--mean"}},
                        typed, error)) {
      return fail(error);
    }
    plan.targets = OverlaidTargets(plan.design.targets, typed);
  }
  // Asked of the merged targets, so a design file that has both estimates and such targets of its
  // own is refused too, not just options typed beside it.
  if (teacher && plan.targets.ChoosesDraw()) {
    return fail(a.design_file +
                ": a design file with estimates gives its data set; targets, a pattern, a "
                "range and a mean choose how exercises are drawn (give them without [estimates])");
  }

  // The exercises.
  const bool class_set = count->count() > 0 || students->count() > 0;
  const bool secret_given = secret->count() > 0;
  const bool secret_file_given = secret_file->count() > 0;
  // Only the two options are refused here. KESTRA_SECRET may be set for the whole shell, and it is
  // simply not read when a single exercise is made.
  if (!class_set && (secret_given || secret_file_given)) {
    return fail("a secret is used only with --count or --students");
  }
  if (teacher && class_set) {
    return fail(a.design_file +
                ": a design file with estimates makes one data set; --count and --students "
                "need a design file without [estimates]");
  }
  const fs::path out_dir(a.out);
  // With an empty name, out_dir / "001" would be the relative path "001", and the students'
  // folders would land in the current directory.
  if (a.out.empty()) return fail("--out: the folder name is empty");
  // Seeds come first because they also serve a design file with estimates, whose random terms need
  // them. The exercise has an empty id and uses out_dir itself as its folder.
  if (seed->count() > 0) {
    std::array<int, 3> seeds{};
    if (!ParseSeedSetting(a.seed, seeds, error)) return fail("--seed \"" + a.seed + "\": " + error);
    plan.exercises.push_back(MakeExercise{"", seeds, out_dir, teacher});
  } else if (class_set) {
    std::string key;
    if (!FindSecret(a, secret_given, secret_file_given, key, error)) return fail(error);
    std::vector<RosterStudent> ids;
    // A null first argument selects the roster; otherwise the text of --count is used and
    // a.students is not looked at.
    if (!ClassSetStudents(count->count() > 0 ? &a.count_text : nullptr, a.students, a.id_column,
                          ids, error))
      return fail(error);
    const StudentSeedKey seed_key(key);
    // Seeds are asked for by id alone, not by position, so reordering a roster or adding a student
    // leaves the seeds of the others as they were. The teacher flag is false because estimates
    // with a class set were refused above.
    for (const RosterStudent& student : ids) {
      plan.exercises.push_back(MakeExercise{student.id, seed_key.Seeds(student.id),
                                            out_dir / student.id, false, student.name});
    }
  } else if (teacher) {
    // One term with a random part is enough to need seeds. Without any, the data set follows from
    // the file alone, and the exercise is made with std::nullopt in their place.
    bool draws = false;
    for (const TermValues& term : *plan.design.estimates) draws = draws || term.random.has_value();
    if (draws) {
      return fail(a.design_file +
                  ": its estimates draw values at random; give --seed S1,S2,S3 so that the "
                  "data set can be made again");
    }
    plan.exercises.push_back(MakeExercise{"", std::nullopt, out_dir, true});
  } else {
    return fail(
        "say which exercises to make: --seed S1,S2,S3, --count N or --students FILE (with a "
        "secret), or a design file with [estimates]");
  }

  // Reports and formats.
  if (std::string why = OptionWordsProblem(a.options); !why.empty())
    return fail("--options: " + why);
  plan.option_words = a.options;
  if (a.decimals) {
    // Compared as a long long, so a huge number is refused rather than narrowed into the range by
    // the cast below.
    if (*a.decimals < 0 || *a.decimals > kMostDecimalPlaces) {
      return fail("--decimals must be from 0 to " + std::to_string(kMostDecimalPlaces));
    }
    plan.decimals = static_cast<int16_t>(*a.decimals);
  }
  if (a.formats.empty()) a.formats.push_back("text");
  // Each name only marks an entry, so "text,text" makes the text format once, and the formats run
  // in the order of MakeFormats() whatever order was typed.
  for (const std::string& name : a.formats) {
    auto it = std::find_if(formats.begin(), formats.end(),
                           [&](const FormatEntry& f) { return name == f.row->name; });
    if (it == formats.end()) {
      std::string known;
      for (const auto& row : MakeFormats())
        known += std::string(known.empty() ? "" : ", ") + row.name;
      std::vector<std::string> names;
      for (const auto& row : MakeFormats()) names.emplace_back(row.name);
      const std::string meant = FormatSuggestion(name, names);
      return fail("--format: \"" + name + "\" is not a format" +
                  (meant.empty() ? std::string() : "; did you mean " + meant + "?") + " (" + known +
                  ")");
    }
    it->chosen = true;
  }
  // The LaTeX documents set every id; one they cannot set is refused
  // before anything is written.
  const bool latex_chosen = std::any_of(formats.begin(), formats.end(), [](const FormatEntry& f) {
    const std::string name = f.row->name;
    return f.chosen && (name == "latex" || name == "pdf" || name == "booklet");
  });
  // Called for its error alone; the LaTeX names it returns are dropped. A problem is reported
  // under the design file's name because that is where names come from.
  if (latex_chosen && !plan.design.names.Empty()) {
    std::string why;
    LatexNames(plan.design.names, why);
    if (!why.empty()) return fail(a.design_file + ": " + why);
  }
  // Both options stand in the Output group because three formats share them, so the check of a
  // format's own options further down does not cover them and they are tested by hand.
  for (CLI::Option* option : {paper, answer_space}) {
    if (option->count() > 0 && !latex_chosen) {
      return fail(option->get_name() +
                  " sets the LaTeX documents: give --format latex, pdf or "
                  "booklet");
    }
  }
  // Asks whether the option was given, so --paper with an empty text is refused while a missing
  // one is not. The latter leaves a.paper empty, which makes letter_paper false below and so means
  // a4.
  if (paper->count() > 0 && a.paper != "a4" && a.paper != "letter") {
    return fail("--paper: \"" + a.paper + "\" is not a paper (a4 or letter)");
  }
  if (latex_chosen) {
    for (const MakeExercise& exercise : plan.exercises) {
      char32_t c = 0;
      // An empty result alone is no refusal, as the exercise of --seed has an empty id; only a
      // character left in c is one.
      if (!LatexIdText(exercise.id, &c).empty() || c == 0) continue;
      const std::string code = CodePointText(c);
      return fail(
          "the id \"" + exercise.id + "\" holds " + ShownText(EncodeUtf8(c)) + " (" + code +
          "), which the LaTeX documents cannot set: --format latex, pdf and booklet take ids "
          "in Latin letters, with or without accents");
    }
    // A second pass, so that a bad id anywhere in the class set is reported before a bad name.
    // Here c alone decides; t1 is filled because the call asks for it and is not used.
    for (const MakeExercise& exercise : plan.exercises) {
      char32_t c = 0;
      bool t1 = false;
      LatexNameText(exercise.name, &t1, &c);
      if (c == 0) continue;
      const std::string code = CodePointText(c);
      return fail("the name \"" + exercise.name + "\" of " + exercise.id + " holds " +
                  ShownText(EncodeUtf8(c)) + " (" + code +
                  "), which the LaTeX documents cannot set: --format latex, pdf and booklet take "
                  "names in Latin letters, with or without accents");
    }
  }
  MakeRequestView view{teacher, plan.exercises.size()};
  // The list of chosen formats is completed before the first Check below, so that each writer sees
  // all the formats asked for and not only those ahead of it.
  for (const FormatEntry& f : formats) {
    if (f.chosen) view.chosen.emplace_back(f.row->name);
  }
  // Points at the plan's own vector, which must not be changed or moved while the view is in use.
  view.exercises_made = &plan.exercises;
  view.letter_paper = a.paper == "letter";
  view.answer_space = a.answer_space;
  for (FormatEntry& f : formats) {
    // An option of a format that was not chosen would have no effect, so it is refused instead of
    // ignored. The group's own help flag is skipped, as it is no option of the format.
    if (!f.chosen) {
      if (f.group == nullptr) continue;
      for (const CLI::Option* option : f.group->get_options()) {
        if (option == f.group->get_help_ptr()) continue;
        if (option->count() > 0) {
          return fail(option->get_name() + " is an option of --format " + f.row->name);
        }
      }
      continue;
    }
    if (std::string why = f.writer->Check(view); !why.empty()) return fail(why);
    // The plan borrows the writer, which stays owned by formats, and it receives only writers
    // whose Check found nothing.
    plan.formats.push_back(f.writer.get());
  }
  plan.out = out_dir;
  plan.force = a.force;
  if (a.jobs) {
    // The range is tested before the cast to int; 0 is refused and does not stand for the default,
    // which is got by leaving --jobs out.
    if (*a.jobs < 1 || *a.jobs > kMostJobs) {
      return fail("--jobs must be from 1 to " + std::to_string(kMostJobs));
    }
    plan.jobs = static_cast<int>(*a.jobs);
  } else {
    plan.jobs = DefaultJobs();
  }

  // The plan must be complete by now. The result brings both the exit code and the error text,
  // which is printed here in the same form as the refusals above.
  ClassSetResult result = MakeClassSet(plan, err, err_is_terminal);
  if (!result.Done()) PrintError(err, result.error);
  return result.code;
}

// Parses the count from its text again instead of taking a number, so it does not rely on
// RunMakeCommand having checked it. The list is emptied first, so students of an earlier call
// never mix with the new ones.
bool ClassSetStudents(const std::string* count_text, const std::string& roster,
                      const std::string& id_column, std::vector<RosterStudent>& students,
                      std::string& error) {
  students.clear();
  if (count_text != nullptr) {
    long long count = 0;
    if (!ParseWhole(*count_text, "--count", kCountTakes, count, error)) return false;
    // Checked before the cast to int for NumberedIds. A count of 3 gives the ids 001, 002 and 003,
    // each with an empty name, since only a roster can supply names.
    if (count < 1 || count > kMostExercises) {
      error = "--count must be from 1 to " + std::to_string(kMostExercises);
      return false;
    }
    for (std::string& id : NumberedIds(static_cast<int>(count))) students.push_back({id, ""});
    return true;
  }
  std::string text;
  if (!ReadInputFile(roster, text, error)) {
    error = "--students " + error;
    return false;
  }
  if (!ParseRosterStudents(text, roster, students, error, id_column)) return false;
  // Counted after the parse, so it is the students that count and not the lines of the file: a
  // roster of exactly 100000 passes, and one more is refused.
  if (students.size() > static_cast<size_t>(kMostExercises)) {
    error = roster + ": more than " + std::to_string(kMostExercises) + " students";
    return false;
  }
  return true;
}
