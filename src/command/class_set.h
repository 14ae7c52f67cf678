// Making a class set: the settings and the model of the design, every
// exercise's data set in turn, the files of every chosen format, index.csv,
// the progress bar and the summary.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "command/make_formats.h"
#include "data/target_draw.h"
#include "documents/design_file.h"
#include "platform/error.h"
#include "platform/exit_codes.h"

struct ClassSetPlan {
  DesignSettings design;  ///< checked: the model can hold it
  /// Matches the design's estimates to the built model's term table (in
  /// term order, right counts); error text when they do not fit. Unset when
  /// the design has no estimates.
  std::function<std::string(const ModelState&, DesignSettings&)> match_estimates;
  std::string option_words;         ///< applied after the design's own
  std::optional<int16_t> decimals;  ///< replaces the design's own
  /// How the exercises are drawn: the design file's targets overlaid with
  /// the command line's (without any, as Student mode draws).
  ExerciseTargets targets;
  std::vector<MakeExercise> exercises;
  std::vector<MakeFormat*> formats;  ///< in table order
  std::filesystem::path out;
  bool force = false;
  /// Exercises made at once, each on a thread with its own exercise state;
  /// the files are the same for every number.
  int jobs = 1;
};

/// The most --jobs takes.
constexpr int kMostJobs = 1024;

/// The default of --jobs: the machine's cores (1 when unknown).
int DefaultJobs();

/// The result of a class set: the exit status by the exit-code table (that
/// of kNone when done, kBadSetting when refused before anything was
/// written, kFailed for a failure while writing, kSignal plus the signal
/// when stopped) and the error text.
struct ClassSetResult {
  int code = ExitStatus(ErrorCode::kNone);
  std::string error;
  bool Done() const { return code == ExitStatus(ErrorCode::kNone); }
};

/// Makes the class set in exercise values of its own: the interactive
/// exercise and session are not touched. With plan.jobs above 1 the exercises are made on worker
/// threads, each in an exercise value of its own, and written in roster
/// order.
/// The bar and the summary are drawn on err when show_progress is set.
ClassSetResult MakeClassSet(ClassSetPlan& plan, std::FILE* err, bool show_progress);

/// The command line's words for an error that stopped a class set: "out of
/// memory" for the heap, otherwise its message (and its cause after a colon).
std::string MakeErrorText(const Error& error);

