// The usage record.
#include "data/usage_record.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "model/model_state.h"
#include "platform/text_dest.h"
#include "settings/environment.h"
#include "settings/run_settings.h"
#include "units/random.h"
#include "units/session.h"

namespace {
TextFile& RecordFile() { return TheSession().usage_record; }
}  // namespace

std::string DrawRecordFileName(RandomState& random) {
  std::string name = "12345678.123";
  for (char& ch : name) {
    if (ch != '.') ch = static_cast<char>(64 + RandomInt(random, 26));
  }
  return name;
}

void OpenUsageRecord(RunSettings& run, RandomState& random) {
  if (run.TeacherMode || !run.RecordOn) return;
  const std::string name = DrawRecordFileName(random);
  const std::string dir = Env.RecordDir ? *Env.RecordDir : std::string(kDefaultRecordDir);
  std::error_code ec;
  // The name is joined only onto a directory that exists, with the platform's
  // separator where the directory does not end in one.
  if (dir.empty() || !std::filesystem::is_directory(dir, ec)) {
    run.RecordOn = false;
    return;
  }
  const std::string path = (std::filesystem::path(dir) / name).string();
  // The same seeds draw the same name: a record that already exists is
  // appended to, so that no earlier run's lines are lost.
  if (!RecordFile().Open(path, TextFile::Mode::kAppend)) run.RecordOn = false;
}

void WriteRecordLine(const RunSettings& run, const ModelState& model) {
  if (!run.RecordOn || run.TeacherMode || !RecordFile().IsOpen()) return;
  char line[64];
  std::snprintf(line, sizeof line, "%3d%3d%3d%4d", model.NumFactors, model.NumBetween,
                model.NumWithin, model.SubjectsPerGroup);
  RecordFile().WriteLn(line);
  RecordFile().Flush();
}

void CloseUsageRecord() { RecordFile().Close(); }

std::string UsageRecordPath() {
  return RecordFile().IsOpen() ? RecordFile().Name() : std::string();
}
