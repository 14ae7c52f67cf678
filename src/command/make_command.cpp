// The arguments of `kestra make`, parsed with CLI11, checked, and turned into
// the plan of a class set.
#include "command/make_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "command/class_set.h"
#include "command/design_check.h"
#include "command/design_file_reader.h"
#include "command/make_formats.h"
#include "command/roster.h"
#include "command/student_seeds.h"
#include "settings/environment.h"
#include "settings/output_settings.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMostExercises = 100000;

constexpr char kDescription[] =
    "Makes a class set of exercises: for every student a data set of the design drawn\n"
    "at random from the student's own seeds, with its problem sheet and its key; or the\n"
    "data set of a design file.";

constexpr char kFooter[] =
    "\n"
    "Exercises:\n"
    "  --seed S1,S2,S3 makes one exercise from these seeds (as Student mode does with\n"
    "  KESTRA_SEED=S1,S2,S3); its files go straight into the --out folder.\n"
    "  --count N (ids 001, 002, ...) or --students FILE (one student a line, the id\n"
    "  first, ended by a comma or a tab; empty lines and lines starting with # are\n"
    "  skipped) make one exercise per student in the folder DIR/ID, its seeds derived\n"
    "  from the secret and the id by HMAC-SHA256, so that the same secret makes the\n"
    "  same class set again. Give the secret with --secret-file FILE or the variable\n"
    "  KESTRA_SECRET: a --secret on the command line can be seen by other users of\n"
    "  the machine. The secret is never written anywhere.\n"
    "\n"
    "Files: an existing file is never replaced without --force. DIR/index.csv lists\n"
    "every exercise with its seeds and files.\n"
    "\n"
    "Exit codes: 0 done; 2 a bad argument, roster or design file (nothing is\n"
    "written); 1 a failure while writing.\n";

struct Arguments {
  std::optional<int> within, between, subjects;
  std::vector<int> levels;
  std::string design_file;
  std::string seed;
  std::optional<int> count;
  std::string students;
  std::string secret;
  std::string secret_file;
  std::string options;
  std::optional<int> decimals;
  std::vector<std::string> formats;
  std::string out;
  bool force = false;
};

struct FormatEntry {
  const MakeFormatRow* row;
  std::unique_ptr<MakeFormat> writer;
  CLI::Option_group* group;
  bool chosen = false;
};

// Reads a whole file; false with a message when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    error = path + ": is a folder, not a file";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot be read";
    return false;
  }
  std::ostringstream buffer;
  buffer << file.rdbuf();
  if (file.bad()) {
    error = path + ": cannot be read";
    return false;
  }
  text = buffer.str();
  return true;
}

std::optional<int16_t> Sixteen(const std::optional<int>& value) {
  if (!value) return std::nullopt;
  return static_cast<int16_t>(*value);
}

// The secret of a class set, from exactly one of --secret, --secret-file and
// KESTRA_SECRET (the options before the variable).
bool FindSecret(const Arguments& a, bool secret_given, bool file_given, std::string& secret,
                std::string& error) {
  if (secret_given && file_given) {
    error = "give the secret once: --secret or --secret-file";
    return false;
  }
  if (file_given) {
    if (!ReadWholeFile(a.secret_file, secret, error)) {
      error = "--secret-file " + error;
      return false;
    }
    while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
    if (secret.find_first_of("\r\n") != std::string::npos) {
      error = "--secret-file " + a.secret_file + ": the secret must be one line";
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
  if (secret.empty()) {
    error = "the secret is empty";
    return false;
  }
  return true;
}

// Help lines show each option with its value's name only; the rules between
// options are told in the description and the footer.
class HelpFormatter final : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* option) const override {
    return option->get_type_name().empty() ? std::string() : " " + option->get_type_name();
  }
};

void PrintError(std::FILE* err, const std::string& text) {
  std::fprintf(err, "kestra make: %s\n", text.c_str());
}

}  // namespace

int RunMakeCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
                   bool err_is_terminal) {
  Arguments a;
  CLI::App app(kDescription, "kestra make");
  app.footer(kFooter);
  app.formatter(std::make_shared<HelpFormatter>());
  app.get_formatter()->column_width(26);

  auto* design = app.add_option_group("Design", "The design: counts and levels, or a design file");
  auto* within = design->add_option("--within", a.within, "within-subjects factors (default 0)")
                     ->type_name("N");
  auto* between = design->add_option("--between", a.between, "between-subjects factors (default 0)")
                      ->type_name("N");
  auto* subjects = design->add_option("--subjects", a.subjects, "subjects per group (default 3)")
                       ->type_name("N");
  auto* levels = design
                     ->add_option("--levels", a.levels,
                                  "levels of A, B, ... (within factors first;\n2 where not given)")
                     ->delimiter(',')
                     ->type_name("L1,L2,...");
  auto* design_file = design->add_option("--design", a.design_file, "a design file (TOML) instead")
                          ->type_name("FILE");
  for (CLI::Option* o : {within, between, subjects, levels}) o->excludes(design_file);

  auto* exercises = app.add_option_group("Exercises");
  auto* seed = exercises->add_option("--seed", a.seed, "one exercise with these seeds (0..29999)")
                   ->type_name("S1,S2,S3");
  auto* count = exercises->add_option("--count", a.count, "this many students, ids 001, 002, ...")
                    ->type_name("N");
  auto* students = exercises->add_option("--students", a.students, "the students of a roster file")
                       ->type_name("FILE");
  auto* secret = exercises->add_option("--secret", a.secret, "the secret of the class set's seeds")
                     ->type_name("TEXT");
  auto* secret_file =
      exercises->add_option("--secret-file", a.secret_file, "read the secret from a file")
          ->type_name("FILE");
  count->excludes(students);
  seed->excludes(count)->excludes(students);

  auto* output = app.add_option_group("Output");
  output->add_option("--options", a.options, "option words, e.g. \"MODEL- CORRECTED+\"")
      ->type_name("WORDS");
  output->add_option("--decimals", a.decimals, "decimal places of the values (0..154)")
      ->type_name("P");
  std::string format_help = "formats, comma-separated (default text)";
  for (const auto& row : MakeFormats())
    format_help += std::string("\n") + row.name + ": " + row.help;
  output->add_option("--format", a.formats, format_help)->delimiter(',')->type_name("LIST");
  output->add_option("--out", a.out, "the output folder (created)")->required()->type_name("DIR");
  output->add_flag("--force", a.force, "replace files that exist");

  std::vector<FormatEntry> formats;
  for (const auto& row : MakeFormats()) {
    FormatEntry entry{&row, row.create(), nullptr};
    entry.group = app.add_option_group(std::string("Format ") + row.name);
    entry.writer->AddOptions(*entry.group);
    // A group holds the help flag of its own; a format without options of
    // its own gets no group.
    const auto options = entry.group->get_options(
        [&](const CLI::Option* o) { return o != entry.group->get_help_ptr(); });
    if (options.empty()) {
      app.remove_subcommand(entry.group);
      entry.group = nullptr;
    }
    formats.push_back(std::move(entry));
  }

  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), out);
    return std::fflush(out) == 0 ? 0 : 1;
  } catch (const CLI::ParseError& e) {
    PrintError(err, std::string(e.what()) + "\nRun \"kestra make --help\" for the arguments.");
    return 2;
  }
  const auto fail = [&](const std::string& text) {
    PrintError(err, text);
    return 2;
  };
  // SOURCE_DATE_EPOCH fixes the creation time that the files record.
  if (const SourceDateEpoch epoch = ReadSourceDateEpoch(); !epoch.error.empty()) {
    return fail(epoch.error);
  }

  // The design.
  ClassSetPlan plan;
  std::string error;
  const bool from_file = design_file->count() > 0;
  if (from_file) {
    if (!ReadDesignFile(a.design_file, plan.design, error)) return fail(error);
    const std::string source = a.design_file;
    plan.match_estimates = [source](DesignSettings& settings) {
      return MatchEstimates(settings, source);
    };
  } else {
    for (auto [value, name] : {std::pair{&a.within, "--within"}, std::pair{&a.between, "--between"},
                               std::pair{&a.subjects, "--subjects"}}) {
      if (*value && (**value < -32768 || **value > 32767)) {
        return fail(std::string(name) + ": " + std::to_string(**value) +
                    " is not a 16-bit whole number");
      }
    }
    if (a.within) plan.design.within = *Sixteen(a.within);
    if (a.between) plan.design.between = *Sixteen(a.between);
    if (a.subjects) plan.design.subjects = *Sixteen(a.subjects);
    for (int level : a.levels) {
      if (level < -32768 || level > 32767) {
        return fail("--levels: " + std::to_string(level) + " is not a 16-bit whole number");
      }
      plan.design.levels.push_back(static_cast<int16_t>(level));
    }
  }
  if (std::string problem = DesignProblem(plan.design); !problem.empty()) {
    return fail((from_file ? a.design_file + ": " : std::string("the design: ")) + problem);
  }
  const bool teacher = plan.design.estimates.has_value();

  // The exercises.
  const bool class_set = count->count() > 0 || students->count() > 0;
  const bool secret_given = secret->count() > 0;
  const bool secret_file_given = secret_file->count() > 0;
  if (!class_set && (secret_given || secret_file_given)) {
    return fail("a secret is used only with --count or --students");
  }
  if (teacher && class_set) {
    return fail(a.design_file +
                ": a design file with estimates makes one data set; --count and --students "
                "need a design file without [estimates]");
  }
  const fs::path out_dir(a.out);
  if (a.out.empty()) return fail("--out: the folder name is empty");
  if (seed->count() > 0) {
    std::array<int, 3> seeds{};
    if (!ParseSeedSetting(a.seed, seeds, error)) return fail("--seed \"" + a.seed + "\": " + error);
    plan.exercises.push_back(MakeExercise{"", seeds, out_dir, teacher});
  } else if (class_set) {
    std::string key;
    if (!FindSecret(a, secret_given, secret_file_given, key, error)) return fail(error);
    std::vector<std::string> ids;
    if (count->count() > 0) {
      if (*a.count < 1 || *a.count > kMostExercises) {
        return fail("--count must be from 1 to " + std::to_string(kMostExercises));
      }
      ids = NumberedIds(*a.count);
    } else {
      std::string text;
      if (!ReadWholeFile(a.students, text, error)) return fail("--students " + error);
      if (!ParseRoster(text, a.students, ids, error)) return fail(error);
      if (ids.size() > static_cast<size_t>(kMostExercises)) {
        return fail(a.students + ": more than " + std::to_string(kMostExercises) + " students");
      }
    }
    for (const std::string& id : ids) {
      plan.exercises.push_back(MakeExercise{id, DeriveStudentSeeds(key, id), out_dir / id, false});
    }
  } else if (teacher) {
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
    if (*a.decimals < 0 || *a.decimals > kMostDecimalPlaces) {
      return fail("--decimals must be from 0 to " + std::to_string(kMostDecimalPlaces));
    }
    plan.decimals = static_cast<int16_t>(*a.decimals);
  }
  if (a.formats.empty()) a.formats.push_back("text");
  for (const std::string& name : a.formats) {
    auto it = std::find_if(formats.begin(), formats.end(),
                           [&](const FormatEntry& f) { return name == f.row->name; });
    if (it == formats.end()) {
      std::string known;
      for (const auto& row : MakeFormats())
        known += std::string(known.empty() ? "" : ", ") + row.name;
      return fail("--format: \"" + name + "\" is not a format (" + known + ")");
    }
    it->chosen = true;
  }
  MakeRequestView view{teacher, plan.exercises.size()};
  for (FormatEntry& f : formats) {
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
    plan.formats.push_back(f.writer.get());
  }
  plan.out = out_dir;
  plan.force = a.force;

  ClassSetResult result = MakeClassSet(plan, err, err_is_terminal);
  if (result.code != 0) PrintError(err, result.error);
  return result.code;
}
