// The usage record of Student mode: one text file per run, under a random
// name of eight letters, a full stop and three letters, in the record
// directory, with one line per generated data set (F, B, W, S). Written
// without any message; switched off silently when it cannot be created.
#pragma once

#include <string>

#include "model/model_state.h"
#include "settings/run_settings.h"
#include "units/random.h"

/// The record directory used when the record-directory setting is not given.
inline constexpr const char* kDefaultRecordDir = "X:\\Kestra\\Data\\";

/// Draws the eleven letters of a record file name from the random source and
/// returns the name ("ABCDEFGH.IJK"). A run that keeps no record but must
/// leave the random stream where Student mode leaves it draws them too.
std::string DrawRecordFileName(RandomState& random);

/// In Student mode with RecordOn: draws the eleven name letters (always, so
/// the random stream does not depend on the directory), then creates the file
/// in Env.RecordDir or the default directory; a record file of that name that
/// already exists is appended to, never replaced. A directory that does not exist
/// or a file that cannot be created clears RecordOn; nothing is created
/// anywhere else.
void OpenUsageRecord(RunSettings& run, RandomState& random);

/// Appends the line of the current design when the record is open, RecordOn
/// is set and the mode is Student; flushed at once.
void WriteRecordLine(const RunSettings& run, const ModelState& model);

/// Closes the record; safe to call again or when none was opened.
void CloseUsageRecord();

/// Path of the open record file ("" when none is open).
std::string UsageRecordPath();
