// The byte-identity harness: runs a fixed corpus of interactive sessions and
// `kestra make` runs and fingerprints everything each produced, so that a
// change of the program that should change nothing can be shown to change
// nothing, byte for byte. It prints the fingerprints, compares them with the
// recorded manifests (tests/identity/*.sha256), rewrites those, or shows
// everything one item produced.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "identity/interactive_corpus.h"
#include "identity/make_corpus.h"
#include "identity/manifest.h"
#include "identity/session_run.h"

namespace {

// Runs the corpora in kCorpora and turns each into a list of items with a name, a hash and a text
// for replaying it. RunCorpus makes that list for printing, for Check, which compares it with a
// recorded manifest, and for Write, which records it. Faults of the corpus itself travel beside
// the items in a problems string, and a string that is not empty makes any of these modes fail.
// Show goes its own way: it looks for one name and prints the full output behind it. The main
// function picks the mode and the corpora and returns the worst result.
constexpr char kUsage[] =
    "Usage: kestra_identity [interactive|make]\n"
    "       kestra_identity --check DIR [interactive|make]\n"
    "       kestra_identity --write DIR [interactive|make]\n"
    "       kestra_identity --show NAME\n"
    "       kestra_identity --help\n"
    "\n"
    "Runs the byte-identity corpus and prints one line per item, \"SHA-256  NAME\":\n"
    "interactive: the curated Student and Teacher sessions and the fuzzer's\n"
    "sessions 1 to FUZZ on the scripted console (every screen shown, at each key\n"
    "and each progress line, the exit code and message, every file written);\n"
    "make: the `kestra make` runs (one line per run for its exit code and\n"
    "output, one per file it wrote).\n"
    "Both corpora unless one is named.\n"
    "\n"
    "--check DIR compares with DIR/interactive.sha256 and DIR/make.sha256 and\n"
    "names every item that differs, is missing or is new, with the keys or the\n"
    "arguments that make it again. --write DIR records the manifests anew.\n"
    "--show NAME prints everything the item NAME produced: each screen, the end\n"
    "and the files of a session; the output or the file of a make item. Compare\n"
    "its output from two builds to see what changed.\n"
    "\n"
    "The interactive manifest is the contract of the screens and files of the\n"
    "interactive program: it changes only when an issue asks for a change of\n"
    "them. The make manifest changes when the work on `kestra make` changes its\n"
    "files on purpose: rewrite it with --write and read the diff.\n"
    "\n"
    "Exit codes: 0 identical (or done), 1 differences, 2 bad arguments or an\n"
    "unreadable manifest.\n";

// One row of kCorpora. The run function returns the items and appends whole lines to problems,
// which its callers print as they stand; it must append and not assign, since RunCorpus adds its
// own lines to the same string.
struct Corpus {
  const char* name;  ///< also the manifest's file name, NAME.sha256
  std::vector<IdentityItem> (*run)(std::string& problems);
  const char* about;  ///< the manifest's first comment line
  const char* rule;   ///< when the manifest may change, its last comment line
};

// Gives one item per session. A session that ends early still yields its item, so its hash is
// compared or printed as usual while the line in problems makes the result a failure.
std::vector<IdentityItem> RunInteractive(std::string& problems) {
  std::vector<IdentityItem> items;
  for (const SessionCase& session : InteractiveCorpus()) {
    const SessionRecord record = RunSessionCase(session);
    // A curated session that no longer reaches its end tests less than it
    // was written to; say so beside the changed fingerprint.
    if (session.ends_normally && (record.code != 0 || record.keys_left != 0)) {
      problems += session.name + ": ended with code " + std::to_string(record.code) + " and " +
                  std::to_string(record.keys_left) + " keys left (" + record.message +
                  "); its keys were written to end the run normally\n";
    }
    items.push_back({session.name, record.hash, DescribeSessionCase(session)});
  }
  return items;
}

// One run can give several items, which are joined in corpus order. The parameter has no name
// because this corpus reports no problems of its own; it is there to fit the type of Corpus::run.
std::vector<IdentityItem> RunMake(std::string&) {
  std::vector<IdentityItem> items;
  for (const MakeCase& run : MakeCorpus()) {
    for (IdentityItem& item : RunMakeCase(run)) items.push_back(std::move(item));
  }
  return items;
}

// The usage, with the number of fuzzer sessions in the corpus.
std::string Usage() {
  std::string text = kUsage;
  // Replaces only the first FUZZ, in capitals, so kUsage must keep that word and must not use it
  // earlier for anything else; without it find returns npos and replace throws.
  text.replace(text.find("FUZZ"), 4, std::to_string(kFuzzSessions));
  return text;
}

// Runs the corpus; a name given twice is a fault of the corpus, since a
// manifest line must name one item.
std::vector<IdentityItem> RunCorpus(const Corpus& corpus, std::string& problems) {
  std::vector<IdentityItem> items = corpus.run(problems);
  std::set<std::string> names;
  for (const IdentityItem& item : items) {
    // The second item of a name stays in the list; only the problems line marks it. That is enough
    // for Check to return 1 and for Write to refuse.
    if (!names.insert(item.name).second) problems += item.name + ": named twice in the corpus\n";
  }
  return items;
}

// The order here is the order in which main runs the corpora. The name serves both as the command
// line argument and as the stem of the manifest file, so renaming one means renaming its recorded
// file too.
const Corpus kCorpora[] = {
    {"interactive", RunInteractive,
     "Interactive sessions: SHA-256 of every screen shown, the end and every file written.",
     "It changes only when an issue asks for a change of the screens or files."},
    {"make", RunMake, "kestra make runs: SHA-256 of each run's exit and output, and of each file.",
     "When kestra make changes on purpose: kestra_identity --write tests/identity make."},
};

const char* KindText(ManifestDifference::Kind kind) {
  switch (kind) {
    case ManifestDifference::Kind::kDiffers:
      return "DIFFERS";
    case ManifestDifference::Kind::kMissing:
      return "MISSING";
    default:
      return "NEW";
  }
}

std::string ManifestPath(const std::string& dir, const Corpus& corpus) {
  return dir + "/" + corpus.name + ".sha256";
}

// Checks one corpus against its manifest; the exit code of that check.
int Check(const std::string& dir, const Corpus& corpus) {
  // The manifest is read before the corpus runs, so a wrong folder is reported at once with code 2
  // instead of after all the sessions.
  std::vector<ManifestLine> recorded;
  std::string error;
  if (!ReadManifest(ManifestPath(dir, corpus), recorded, error)) {
    std::fprintf(stderr, "kestra_identity: %s\n", error.c_str());
    return 2;
  }
  // A steady clock, so that a change of the system time cannot distort the figure. The time covers
  // running the corpus, not reading or comparing the manifest.
  const auto start = std::chrono::steady_clock::now();
  std::string problems;
  const std::vector<IdentityItem> items = RunCorpus(corpus, problems);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto differences = CompareManifest(recorded, items);
  // The pointers lead into items, which is const and lives as long as the map. A name that is
  // recorded but was not produced this time has no entry here, and so gets no replay text below.
  std::map<std::string, const IdentityItem*> by_name;
  for (const IdentityItem& item : items) by_name[item.name] = &item;
  for (const ManifestDifference& d : differences) {
    std::printf("%s %s\n", KindText(d.kind), d.name.c_str());
    if (!d.recorded.empty()) std::printf("  recorded: %s\n", d.recorded.c_str());
    if (!d.produced.empty()) std::printf("  produced: %s\n", d.produced.c_str());
    if (const auto it = by_name.find(d.name); it != by_name.end()) {
      std::string replay = it->second->replay;
      // Indents every line of the replay after the first by two spaces, leaving a final line end
      // alone. From "a\nb\n" the line end at 1 leads to an insertion at 2, giving "a\n  b\n"; the
      // next one, at 5, is the last character and ends the loop. The search resumes at the
      // inserted spaces, so the same line end is not found twice.
      for (size_t at = 0;
           (at = replay.find('\n', at)) != std::string::npos && at + 1 < replay.size();)
        replay.insert(++at, "  ");
      // No line end is added here, so the replay text has to bring its own.
      std::printf("  %s", replay.c_str());
      std::printf("  (kestra_identity --show %s prints all it produced)\n", d.name.c_str());
    }
  }
  if (!problems.empty()) std::printf("%s", problems.c_str());
  std::printf("%s: %zu items, %zu differ from %s (%.1f s)\n", corpus.name, items.size(),
              differences.size(), ManifestPath(dir, corpus).c_str(), seconds);
  // Problems alone are enough for code 1, even when every fingerprint matches.
  return differences.empty() && problems.empty() ? 0 : 1;
}

// Replaces the manifest of one corpus, but leaves the recorded file untouched when the corpus
// reports problems, so that a duplicate name or a session cut short is not recorded as the
// expected state.
int Write(const std::string& dir, const Corpus& corpus) {
  std::string problems;
  const std::vector<IdentityItem> items = RunCorpus(corpus, problems);
  if (!problems.empty()) {
    std::fprintf(stderr, "%skestra_identity: %s.sha256 not written: mend the corpus first\n",
                 problems.c_str(), corpus.name);
    return 1;
  }
  std::vector<ManifestLine> old;
  std::string error;
  // Must come before the ofstream below, which empties the file. Failing to read an old manifest
  // is no error here, as there is none on the first write; error is not printed, and all items
  // then count as changed.
  const bool had_old = ReadManifest(ManifestPath(dir, corpus), old, error);
  const std::vector<std::string> comments = {
      corpus.about,
      std::string("Written by kestra_identity --write; checked by the test identity.") +
          corpus.name + ".",
      corpus.rule,
  };
  // Binary, so that line ends are written as they are on every platform.
  std::ofstream out(ManifestPath(dir, corpus), std::ios::binary);
  out << ManifestText(comments, items);
  // Closed before the test, because buffered bytes may reach the disk only now; a failed close
  // sets the fail state that the next line reads. A folder that does not exist ends up there as
  // well.
  out.close();
  if (!out) {
    std::fprintf(stderr, "kestra_identity: cannot write %s\n", ManifestPath(dir, corpus).c_str());
    return 1;
  }
  // What the new manifest changes, as the check would name it.
  const auto differences = CompareManifest(old, items);
  if (had_old) {
    for (const ManifestDifference& d : differences)
      std::printf("%s %s\n", KindText(d.kind), d.name.c_str());
  }
  std::printf("%s: wrote %zu items to %s (%zu changed)\n", corpus.name, items.size(),
              ManifestPath(dir, corpus).c_str(), had_old ? differences.size() : items.size());
  return 0;
}

// --show: the session or make item of that name, everything it produced.
int Show(const std::string& name) {
  for (const SessionCase& session : InteractiveCorpus()) {
    if (session.name != name) continue;
    const SessionRecord record = RunSessionCase(session, true);
    std::printf("session %s\n%s", name.c_str(), DescribeSessionCase(session).c_str());
    for (const std::string& screen : record.screens) std::printf("%s", screen.c_str());
    std::printf("end: code %d, keep screen %d, %llu keys read, %llu left, message: %s\n",
                record.code, record.keep_screen ? 1 : 0,
                static_cast<unsigned long long>(record.keys_read),
                static_cast<unsigned long long>(record.keys_left), record.message.c_str());
    for (const auto& [file, bytes] : record.files)
      std::printf("=== file %s (%zu bytes)\n%s\n", file.c_str(), bytes.size(), bytes.c_str());
    std::printf("sha256 %s\n", record.hash.c_str());
    return 0;
  }
  for (const MakeCase& run : MakeCorpus()) {
    // A make item is named after its run, or after its run and a slash with more behind it. With a
    // run named a, the names a and a/x pass while ab does not, so runs that cannot hold the item
    // are skipped without being executed.
    if (name != run.name && name.rfind(run.name + "/", 0) != 0) continue;
    std::vector<std::string> texts;
    // The texts are matched to the items by index, so RunMakeCase must fill both in the same
    // order.
    const std::vector<IdentityItem> items = RunMakeCase(run, &texts);
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].name != name) continue;
      std::printf("%s%s\n=== %s\n", items[i].replay.c_str(), items[i].name.c_str(),
                  texts[i].c_str());
      std::printf("sha256 %s\n", items[i].hash.c_str());
      return 0;
    }
  }
  std::fprintf(stderr, "kestra_identity: no item is named %s\n", name.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage().c_str(), stdout);
      return 0;
    }
  }
  // The make runs say everything in their arguments; a secret inherited
  // from the caller would change the run that is refused for want of one.
  unsetenv("KESTRA_SECRET");
  std::string mode;
  std::string value;
  // The mode counts only as the first argument and takes the next one as its value. What remains
  // is the corpus name, so a misspelt option is taken for a corpus, matches none and ends in the
  // usage.
  if (!args.empty() && (args[0] == "--check" || args[0] == "--write" || args[0] == "--show")) {
    if (args.size() < 2) {
      std::fputs(Usage().c_str(), stderr);
      return 2;
    }
    mode = args[0];
    value = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (mode == "--show") {
    if (!args.empty()) {
      std::fputs(Usage().c_str(), stderr);
      return 2;
    }
    return Show(value);
  }
  std::vector<const Corpus*> chosen;
  for (const Corpus& corpus : kCorpora) {
    // No name chooses every corpus, one name the corpus called that, and two or more names none at
    // all.
    if (args.empty() || (args.size() == 1 && args[0] == corpus.name)) chosen.push_back(&corpus);
  }
  if (chosen.empty()) {
    std::fputs(Usage().c_str(), stderr);
    return 2;
  }
  int code = 0;
  for (const Corpus* corpus : chosen) {
    int result = 0;
    if (mode == "--check") {
      result = Check(value, *corpus);
    } else if (mode == "--write") {
      result = Write(value, *corpus);
    } else {
      std::string problems;
      // RunCorpus has finished, and problems is complete, before the first line is printed. The
      // fingerprints go to stdout and the problems to stderr, so redirected output holds only item
      // lines.
      for (const IdentityItem& item : RunCorpus(*corpus, problems))
        std::printf("%s  %s\n", item.hash.c_str(), item.name.c_str());
      std::fputs(problems.c_str(), stderr);
      result = problems.empty() ? 0 : 1;
    }
    // Every chosen corpus runs even after a failure, and the highest code wins: 1 followed by 2
    // returns 2, 1 followed by 0 returns 1.
    if (result > code) code = result;
  }
  return code;
}
