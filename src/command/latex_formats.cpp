#include "command/latex_formats.h"

#include <memory>
#include <string>
#include <vector>

#include "command/latex_id.h"
#include "command/latex_names.h"
#include "documents/inflated_format.h"
#include "documents/latex_documents.h"
#include "platform/child_process.h"
#include "reports/exercise.h"

LatexChoice LatexChoiceOf(const MakeRequestView& request) {
  return {request.letter_paper ? LatexPaper::kLetter : LatexPaper::kA4, request.answer_space};
}

LatexSheet LatexSheetOf(const MakeExercise& exercise, const LatexChoice& choice,
                        const DesignNames& names, DesignNames& tex) {
  LatexSheet sheet{exercise.id, exercise.seeds, LatexIdText(exercise.id, nullptr)};
  // The command line refused names that LaTeX cannot set before anything
  // was written.
  if (!names.Empty()) {
    std::string error;
    tex = LatexNames(names, error);
    sheet.names = &tex;
  }
  if (!exercise.name.empty()) {
    sheet.name_tex = LatexNameText(exercise.name, &sheet.name_t1, nullptr);
    sheet.name = exercise.name;
  }
  sheet.paper = choice.paper;
  sheet.answer_space = choice.answer_space;
  return sheet;
}

namespace {

// latex: the documents as they stand, with a copy of kestra.sty beside them
// in every exercise folder: each folder compiles by itself (in an editor, or
// handed out alone), and LaTeX finds the package by its plain name, with no
// relative package name to warn about.
class LatexFormat final : public MakeFormat {
 public:
  std::string Check(const MakeRequestView& request) override {
    choice_ = LatexChoiceOf(request);
    return {};
  }
  std::vector<std::string> ExerciseFiles(const MakeExercise&) const override {
    return {"problem.tex", "key.tex", "kestra.sty"};
  }
  std::string Exercise(const ::Exercise& ex, const MakeExercise& exercise,
                       MakeOutput& out) override {
    DesignNames names_tex;
    const LatexSheet sheet = LatexSheetOf(exercise, choice_, ex.names, names_tex);
    std::string error = out.Write(exercise.folder, "problem.tex", "\n", [&](TextDest& tex) {
      WriteProblemTex(ex, tex, sheet);
      return std::string();
    });
    if (error.empty()) {
      error = out.Write(exercise.folder, "key.tex", "\n", [&](TextDest& tex) {
        WriteKeyTex(ex, tex, sheet);
        return std::string();
      });
    }
    if (error.empty()) error = out.Write(exercise.folder, "kestra.sty", KestraStyText());
    return error;
  }

 private:
  LatexChoice choice_;
};

// pdf: the documents compiled by pdflatex, each in a folder of its own.
class PdfFormat final : public MakeFormat {
 public:
  std::string Check(const MakeRequestView& request) override {
    choice_ = LatexChoiceOf(request);
    if (!ProgramInPath("pdflatex"))
      return "--format pdf needs pdflatex, which is not installed (Debian: apt-get install "
             "texlive-latex-base)";
    return {};
  }
  std::vector<std::string> ExerciseFiles(const MakeExercise&) const override {
    return {"problem.pdf", "key.pdf"};
  }
  // Every run of the class set loads one inflated copy of pdflatex's format
  // (documents/inflated_format.h).
  std::string Begin(const ::Exercise&, MakeOutput&) override {
    format_ = InflatedFormat::Share();
    return {};
  }
  std::string End(const ::Exercise&, MakeOutput&) override {
    format_.reset();
    return {};
  }
  std::string Exercise(const ::Exercise& ex, const MakeExercise& exercise,
                       MakeOutput& out) override {
    DesignNames names_tex;
    const LatexSheet sheet = LatexSheetOf(exercise, choice_, ex.names, names_tex);
    const std::pair<const char*, std::string> documents[] = {
        {"problem", ProblemTex(ex, sheet)}, {"key", KeyTex(ex, sheet)}};
    for (const auto& [name, tex] : documents) {
      std::string pdf;
      std::string error = CompilePdf(std::string(name) + ".tex", tex, &pdf, format_.get());
      if (error.empty()) error = out.Write(exercise.folder, std::string(name) + ".pdf", pdf);
      if (!error.empty()) return error;
    }
    return {};
  }

 private:
  LatexChoice choice_;
  std::shared_ptr<const InflatedFormat> format_;
};

}  // namespace

std::unique_ptr<MakeFormat> CreateLatexFormat() { return std::make_unique<LatexFormat>(); }
std::unique_ptr<MakeFormat> CreatePdfFormat() { return std::make_unique<PdfFormat>(); }
