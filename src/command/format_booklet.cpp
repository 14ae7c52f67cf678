// Each exercise's sheet and key go, as parts of two class-wide documents, in
// roster order into LaTeX files in a temporary folder of the format's own;
// at the end both are compiled by pdflatex at once, on two threads, and the
// PDFs (and the sources) copied into the class set. So one pdflatex job per
// booklet sets every sheet (the fonts are embedded once), and no booklet is
// held whole in memory.
#include "command/format_booklet.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "command/latex_formats.h"
#include "command/latex_id.h"
#include "documents/inflated_format.h"
#include "documents/latex_booklet.h"
#include "documents/latex_documents.h"
#include "model/term_table.h"
#include "platform/child_process.h"
#include "platform/temp_folder.h"
#include "reports/exercise.h"

namespace fs = std::filesystem;

namespace {

// A file of the temporary folder, its text as it comes; a failed write is
// told by Close.
class TempFile final : public TextDest {
 public:
  explicit TempFile(const fs::path& path) : path_(path), out_(path, std::ios::binary) {}
  void Write(std::string_view text) override {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  void LineEnd() override { out_.put('\n'); }
  std::string_view PlainLineEnd() const override { return "\n"; }
  std::string Close() {
    out_.close();
    return out_ ? std::string() : "cannot write " + path_.string() + " for pdflatex";
  }

 private:
  fs::path path_;
  std::ofstream out_;
};

// Copies a file of the temporary folder into the class set, a piece at a time.
std::string CopyInto(MakeOutput& out, const fs::path& from, const std::string& name) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return "pdflatex wrote no " + from.filename().string();
  std::string error;
  std::unique_ptr<MakeFile> file = out.Open(out.Folder(), name, "\n", error);
  if (!file) return error;
  std::string buffer(size_t{1} << 16, '\0');
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = static_cast<size_t>(in.gcount());
    if (got > 0) file->Write(std::string_view(buffer.data(), got));
  }
  return file->Close();
}

struct Booklet {
  BookletKind kind;
  const char* stem;  ///< problems, keys
  std::unique_ptr<TempFile> tex;
};

class BookletFormat final : public MakeFormat {
 public:
  ~BookletFormat() override { RemoveFolder(); }

  void AddOptions(CLI::Option_group& group) override {
    group.add_flag("--duplex", duplex_,
                   "booklet: every sheet starts on an odd page, for printing on both sides");
  }

  std::string Check(const MakeRequestView& request) override {
    if (!ProgramInPath("pdflatex"))
      return "--format booklet needs pdflatex, which is not installed (Debian: apt-get install "
             "texlive-latex-base)";
    checked_ = true;
    sources_ =
        std::find(request.chosen.begin(), request.chosen.end(), "latex") != request.chosen.end();
    choice_ = LatexChoiceOf(request);
    layout_ = BookletLayout{choice_.paper, duplex_, false};
    students_.clear();
    if (request.exercises_made != nullptr) {
      for (const MakeExercise& exercise : *request.exercises_made) {
        DesignNames no_names;
        const LatexSheet sheet = LatexSheetOf(exercise, choice_, NoNames(), no_names);
        // T1 also has a glyph for '_' (the old encoding draws a rule, which
        // a reader of the text does not find).
        layout_.t1 = layout_.t1 || !sheet.id_tex.empty() || sheet.name_t1 ||
                     exercise.id.find('_') != std::string::npos;
        index_[exercise.id] = students_.size();
        students_.push_back({exercise.id, sheet.id_tex, sheet.name_tex});
      }
    }
    return {};
  }

  std::vector<std::string> ExerciseFiles(const MakeExercise&) const override { return {}; }

  std::vector<std::string> ClassFiles() const override {
    std::vector<std::string> files = {"problems.pdf", "keys.pdf"};
    // Unchecked (the class sets that --force may replace), every file it
    // may write.
    if (sources_ || !checked_)
      files.insert(files.end(), {"problems.tex", "keys.tex", "kestra.sty"});
    return files;
  }

  std::string Begin(const ::Exercise& ex, MakeOutput&) override {
    std::string pattern;
    folder_ = MakeTempFolder("kestra-booklet", pattern);
    if (folder_.empty()) return "cannot make a folder for pdflatex in " + pattern;
    if (!WriteKestraStyInto(folder_)) return "cannot write kestra.sty for pdflatex in " + pattern;
    // A booklet's runs are long (a second or more each), and for its two
    // jobs inflating pdflatex's format costs more than it saves: they load
    // the copy only when the per-exercise PDFs have made one.
    format_ = InflatedFormat::Held();
    // The design's names of factors and levels are set in T1 too.
    layout_.t1 = layout_.t1 || !ex.names.Empty();
    // The preamble's term macros are the design's terms: the class set's
    // exercise holds the design, not a built model, so one is built here.
    auto design = std::make_unique<::Exercise>();
    design->run = ex.run;
    design->out = ex.out;
    design->names = ex.names;
    ModelState& model = design->model;
    model.NumWithin = ex.model.NumWithin;
    model.NumBetween = ex.model.NumBetween;
    model.NumFactors = ex.model.NumFactors;
    model.SubjectsPerGroup = ex.model.SubjectsPerGroup;
    if (!IntArAlloc(model.Levels, model.NumFactors + 1)) return "out of memory";
    for (int i = 1; i <= model.NumFactors; ++i) model.Levels[i] = ex.model.Levels[i];
    BuildModel(model);
    booklets_.clear();
    booklets_.push_back({BookletKind::kProblems, "problems", nullptr});
    booklets_.push_back({BookletKind::kKeys, "keys", nullptr});
    for (Booklet& booklet : booklets_) {
      booklet.tex = std::make_unique<TempFile>(folder_ / (std::string(booklet.stem) + ".tex"));
      WriteBookletStart(*design, *booklet.tex, booklet.kind, layout_, students_);
    }
    return {};
  }

  std::string Exercise(const ::Exercise& ex, const MakeExercise& exercise,
                       MakeOutput& out) override {
    DesignNames names_tex;
    const LatexSheet sheet = LatexSheetOf(exercise, choice_, ex.names, names_tex);
    const auto it = index_.find(exercise.id);
    const size_t index = it == index_.end() ? 0 : it->second;
    for (const Booklet& booklet : booklets_)
      WriteBookletSheet(ex, out.Part(*booklet.tex), booklet.kind, sheet, index);
    return {};
  }

  std::string End(const ::Exercise&, MakeOutput& out) override {
    for (Booklet& booklet : booklets_) {
      WriteBookletEnd(*booklet.tex);
      if (std::string error = booklet.tex->Close(); !error.empty()) return error;
    }
    // Both booklets at once: pdflatex is one process each.
    std::string errors[2];
    {
      // The class list's codes and pages are cross references: the first
      // run only gathers them.
      // A booklet may take as long as its sheets do alone, and more.
      const int limit = 120 + static_cast<int>(std::min<size_t>(students_.size(), 100000)) * 2;
      std::thread keys(
          [&] { errors[1] = CompilePdfInFolder(folder_, "keys.tex", true, limit, format_.get()); });
      errors[0] = CompilePdfInFolder(folder_, "problems.tex", true, limit, format_.get());
      keys.join();
    }
    format_.reset();
    for (const std::string& error : errors) {
      if (!error.empty()) return error;
    }
    for (const Booklet& booklet : booklets_) {
      const std::string stem = booklet.stem;
      if (std::string error = CopyInto(out, folder_ / (stem + ".pdf"), stem + ".pdf");
          !error.empty())
        return error;
      if (!sources_) continue;
      if (std::string error = CopyInto(out, folder_ / (stem + ".tex"), stem + ".tex");
          !error.empty())
        return error;
    }
    RemoveFolder();
    // The sources compile where they are, the package beside them.
    return sources_ ? out.Write(out.Folder(), "kestra.sty", KestraStyText()) : std::string();
  }

 private:
  void RemoveFolder() {
    booklets_.clear();
    format_.reset();
    if (folder_.empty()) return;
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    folder_.clear();
  }

  bool duplex_ = false;
  bool checked_ = false;
  bool sources_ = false;
  LatexChoice choice_;
  BookletLayout layout_;
  std::vector<BookletStudent> students_;
  std::map<std::string, size_t> index_;
  fs::path folder_;
  std::vector<Booklet> booklets_;
  std::shared_ptr<const InflatedFormat> format_;  ///< pdflatex's format for both booklets
};

}  // namespace

std::unique_ptr<MakeFormat> CreateBookletFormat() { return std::make_unique<BookletFormat>(); }
