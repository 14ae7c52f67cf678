// Entry point of the maker page's program (web/make.html): `kestra make`
// itself, run by the page's worker with callMain on an in-memory file system.
// The first argument says what the page asks:
//   formats          /formats.json: the format table (name, help, whether
//                    the page can write it and why not, what differs) and
//                    the option words
//   ids ARGS         /ids.txt: the ids of --count N or of --students FILE
//                    [--id-column C], one a line, for the page to derive
//                    their seeds with Web Crypto (exit 2, nothing written,
//                    when they cannot be read: the make run says why)
//   design FILE      /design.json: the design file's settings and names,
//                    for the form
//   make ARGS        `kestra make ARGS`, the seeds of the class set's ids
//                    taken from /seeds.tsv (ID, tab, S1,S2,S3 a line)
// Messages go to standard error with the command line's texts.
#include <array>
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "command/design_file_reader.h"
#include "command/input_file.h"
#include "command/make_command.h"
#include "command/make_formats.h"
#include "command/roster.h"
#include "command/shown_text.h"
#include "command/student_seeds.h"
#include "documents/document_formats.h"
#include "driver/option_words.h"
#include "model/factor_names.h"
#include "platform/exit_codes.h"

namespace {

// Why the page cannot write a format: the formats that need a program or a
// library a browser has not.
struct Unavailable {
  OwnWriter writer;
  const char* why;
};
constexpr Unavailable kUnavailable[] = {
    {OwnWriter::kPdf,
     "needs pdflatex, a program the browser cannot run: use kestra make --format pdf, or print "
     "the problem sheets and keys from this page"},
    {OwnWriter::kBooklet,
     "needs pdflatex, a program the browser cannot run: use kestra make --format booklet, or "
     "Print problem sheets and Print keys here"},
    {OwnWriter::kSav,
     "needs the ReadStat library, which the page's program is built without: use kestra make "
     "--format sav"},
};

// What differs in the page's files of a format from the command line's.
// The core computes its p-values, effect sizes and sphericity values in long
// double: the x87's 80 bits natively, 128 bits in WebAssembly; the ANOVA CSV
// writes them with 17 digits.
struct FormatNote {
  const char* name;
  const char* note;
};
constexpr FormatNote kNotes[] = {
    {"anova-csv",
     "its p-values, effect sizes and sphericity values may differ from kestra make's in the "
     "last of their 17 digits (the browser computes them in another precision)"},
    {"followup-csv",
     "its p_tukey column is empty for factors of three or more levels: the page has no "
     "studentized range (libRmath)"},
};

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool WriteWhole(const char* path, const std::string& text) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && ok;
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "kestra make: %s\n", ShownText(text).c_str());
  return ExitStatus(ErrorCode::kBadSetting);
}

int Formats() {
  std::string json = "{\"formats\":[";
  bool first = true;
  for (const MakeFormatRow& row : MakeFormats()) {
    std::string why;
    for (const Unavailable& u : kUnavailable) {
      if (row.format != nullptr && row.format->own_writer == u.writer) why = u.why;
    }
    std::string note;
    for (const FormatNote& n : kNotes) {
      if (std::string(n.name) == row.name) note = n.note;
    }
    json += std::string(first ? "" : ",") + "{\"name\":" + Json(row.name) +
            ",\"help\":" + Json(row.help) + ",\"unavailable\":" + Json(why) +
            ",\"note\":" + Json(note) + "}";
    first = false;
  }
  json += "],\"optionWords\":" + Json(OptionWordList()) + "}";
  return WriteWhole("/formats.json", json) ? 0 : 1;
}

// The ids of the class set, when they can be read; otherwise the make run
// refuses the arguments with its own message.
int Ids(const std::vector<std::string>& args) {
  std::string count, students, id_column;
  for (size_t i = 0; i + 1 < args.size(); i += 2) {
    if (args[i] == "--count") count = args[i + 1];
    if (args[i] == "--students") students = args[i + 1];
    if (args[i] == "--id-column") id_column = args[i + 1];
  }
  std::vector<RosterStudent> ids;
  std::string error;
  if (!ClassSetStudents(students.empty() ? &count : nullptr, students, id_column, ids, error))
    return ExitStatus(ErrorCode::kBadSetting);
  std::string text;
  for (const RosterStudent& student : ids) text += student.id + "\n";
  return WriteWhole("/ids.txt", text) ? 0 : 1;
}

int Design(const std::string& path) {
  DesignSettings settings;
  std::string error;
  if (!ReadDesignFile(path, settings, error)) return Fail(error);
  std::string json = "{\"within\":" + std::to_string(settings.within) +
                     ",\"between\":" + std::to_string(settings.between) +
                     ",\"subjects\":" + std::to_string(settings.subjects) + ",\"levels\":[";
  for (size_t k = 0; k < settings.levels.size(); ++k) {
    json += (k > 0 ? "," : "") + std::to_string(settings.levels[k]);
  }
  json += "],\"names\":{\"score\":" + Json(settings.names.score) +
          ",\"unit\":" + Json(settings.names.unit) +
          ",\"scenario\":" + Json(settings.names.scenario) + ",\"factors\":[";
  for (size_t k = 0; k < settings.names.factors.size(); ++k) {
    const FactorNaming& factor = settings.names.factors[k];
    json += std::string(k > 0 ? "," : "") + "{\"name\":" + Json(factor.name) + ",\"levels\":[";
    for (size_t l = 0; l < factor.levels.size(); ++l) {
      json += (l > 0 ? "," : "") + Json(factor.levels[l]);
    }
    json += "]}";
  }
  json += "]},\"options\":" + (settings.options ? Json(*settings.options) : "null") +
          ",\"decimals\":" + (settings.decimals ? std::to_string(*settings.decimals) : "null") +
          ",\"estimates\":" + (settings.estimates ? "true" : "false") + "}";
  return WriteWhole("/design.json", json) ? 0 : 1;
}

int Make(const std::vector<std::string>& args) {
  std::map<std::string, std::array<int, 3>, std::less<>> seeds;
  if (std::FILE* file = std::fopen("/seeds.tsv", "rb"); file != nullptr) {
    char line[1024];
    while (std::fgets(line, sizeof line, file) != nullptr) {
      std::string text(line);
      if (!text.empty() && text.back() == '\n') text.pop_back();
      const size_t tab = text.find('\t');
      std::array<int, 3> s{};
      if (tab == std::string::npos ||
          std::sscanf(text.c_str() + tab + 1, "%d,%d,%d", &s[0], &s[1], &s[2]) != 3) {
        continue;
      }
      seeds[text.substr(0, tab)] = s;
    }
    std::fclose(file);
  }
  GiveStudentSeeds(std::move(seeds));
  return RunMakeCommand(args, stdout, stderr, false);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 2; i < argc; ++i) args.emplace_back(argv[i]);
  const std::string what = argc > 1 ? argv[1] : "";
  try {
    if (what == "formats") return Formats();
    if (what == "ids") return Ids(args);
    if (what == "design" && args.size() == 1) return Design(args[0]);
    if (what == "make") return Make(args);
    return Fail("the page asked for \"" + what + "\", which its program does not do");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kestra make: %s\n", e.what());
    return 1;
  }
}
