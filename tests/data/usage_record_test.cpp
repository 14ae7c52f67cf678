// The usage record: its file name and lines in a temporary record directory,
// Teacher mode, and the silent switch-off when the record cannot be created.
#include "data/usage_record.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "data/compute_data.h"
#include "data/student_params.h"
#include "model/model_fixture.h"
#include "settings/environment.h"
#include "settings/run_settings.h"
#include "test_support.h"
#include "units/random.h"

namespace fs = std::filesystem;

namespace {

class UsageRecordTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    const char* base = std::getenv("KESTRA_TEST_TMP");
    fs::path root = base != nullptr ? fs::path(base) : fs::temp_directory_path();
    fs::create_directories(root);
    std::string pattern = (root / "record-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    CloseUsageRecord();
    Env = EnvironmentSettings{};
    std::error_code ec;
    fs::remove_all(dir_, ec);
    ConsoleTest::TearDown();
  }
  std::vector<fs::path> Files(const fs::path& where) const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(where)) out.push_back(e.path());
    return out;
  }
  static std::string Contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // One Student-mode data set of the design.
  static void DataSet(int16_t W, int16_t B, int16_t S, const std::vector<int16_t>& levels) {
    BuildDesign(W, B, S, levels);
    ChooseRandomEstimates(Model, Seeds);
    ASSERT_TRUE(ComputeData(Model, ::Run));
  }

  fs::path dir_;
};

TEST_F(UsageRecordTest, OneLinePerDataSetUnderARandomName) {
  Env.RecordDir = dir_.string();
  SetRandomSeeds(Seeds, 100, 200, 300);
  OpenUsageRecord(::Run, Seeds);
  ASSERT_TRUE(::Run.RecordOn);
  const auto files = Files(dir_);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex("[A-Z]{8}\\.[A-Z]{3}")))
      << files[0];
  EXPECT_EQ(fs::path(UsageRecordPath()), files[0]);

  DataSet(1, 1, 3, {3, 2});
  // Each line is on disk as soon as it is written.
  EXPECT_EQ(Contents(files[0]), "  2  1  1   3\r\n");
  DataSet(0, 0, 12, {});
  DataSet(0, 0, 1234, {});  // a value wider than its field runs into the next
  CloseUsageRecord();
  CloseUsageRecord();  // a second close is harmless
  EXPECT_EQ(Contents(files[0]), "  2  1  1   3\r\n  0  0  0  12\r\n  0  0  01234\r\n");
}

TEST_F(UsageRecordTest, NameLettersComeFromElevenDrawsOfTheStream) {
  Env.RecordDir = dir_.string() + "/";  // a trailing separator is kept as it is
  SetRandomSeeds(Seeds, 7, 8, 9);
  std::string want;
  for (int i = 0; i < 11; ++i) {
    want += static_cast<char>(64 + RandomInt(Seeds, 26));
    if (i == 7) want += '.';
  }
  const auto after = RandomSeeds(Seeds);
  SetRandomSeeds(Seeds, 7, 8, 9);
  OpenUsageRecord(::Run, Seeds);
  EXPECT_EQ(RandomSeeds(Seeds), after);
  ASSERT_EQ(Files(dir_).size(), 1u);
  EXPECT_EQ(Files(dir_)[0].filename().string(), want);
}

TEST_F(UsageRecordTest, ARunWithTheSameSeedsAppendsToTheRecord) {
  // Two runs with the same seeds draw the same name: the second run's line
  // follows the first run's, and the stream after the name is the same as
  // for a new file, so the data sets do not change.
  Env.RecordDir = dir_.string();
  SetRandomSeeds(Seeds, 100, 200, 300);
  for (int i = 0; i < 11; ++i) RandomInt(Seeds, 26);
  const auto after_name = RandomSeeds(Seeds);
  for (int16_t s : {int16_t{3}, int16_t{5}}) {
    ::Run.RecordOn = true;
    SetRandomSeeds(Seeds, 100, 200, 300);
    OpenUsageRecord(::Run, Seeds);
    ASSERT_TRUE(::Run.RecordOn);
    EXPECT_EQ(RandomSeeds(Seeds), after_name);
    DataSet(1, 1, s, {3, 2});
    CloseUsageRecord();
  }
  const auto files = Files(dir_);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(Contents(files[0]), "  2  1  1   3\r\n  2  1  1   5\r\n");
}

TEST_F(UsageRecordTest, RefusedDataSetWritesNoLine) {
  Env.RecordDir = dir_.string();
  OpenUsageRecord(::Run, Seeds);
  BuildDesign(1, 0, 2, {100});
  for (int j = 2; j <= 100; ++j) Model.Estimates[j] = 400;
  EXPECT_FALSE(ComputeData(Model, ::Run));
  DataSet(1, 1, 3, {3, 2});
  CloseUsageRecord();
  EXPECT_EQ(Contents(Files(dir_)[0]), "  2  1  1   3\r\n");
}

TEST_F(UsageRecordTest, TeacherModeWritesNothing) {
  Env.RecordDir = dir_.string();
  ::Run.TeacherMode = true;
  const auto before = RandomSeeds(Seeds);
  OpenUsageRecord(::Run, Seeds);
  EXPECT_EQ(RandomSeeds(Seeds), before);  // no name drawn
  DataSet(1, 1, 3, {3, 2});
  WriteRecordLine(::Run, Model);
  CloseUsageRecord();
  EXPECT_TRUE(Files(dir_).empty());
}

TEST_F(UsageRecordTest, MissingDirectorySwitchesTheRecordOffSilently) {
  struct Case {
    const char* what;
    bool set;
    std::string dir;
  };
  const std::vector<Case> cases = {
      {"configured directory missing", true, (dir_ / "missing").string()},
      {"configured path is a file", true, (dir_ / "plain").string()},
      {"empty setting", true, ""},
      {"default directory", false, ""},
  };
  std::ofstream(dir_ / "plain") << "x";
  const fs::path cwd = fs::current_path();
  const fs::path work = dir_ / "cwd";
  fs::create_directory(work);
  fs::current_path(work);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Keys("");
    ::Run.RecordOn = true;
    Env.RecordDir = c.set ? std::optional<std::string>(c.dir) : std::nullopt;
    SetRandomSeeds(Seeds, 1, 2, 3);
    for (int i = 0; i < 11; ++i) RandomInt(Seeds, 26);
    const auto after_name = RandomSeeds(Seeds);
    SetRandomSeeds(Seeds, 1, 2, 3);
    OpenUsageRecord(::Run, Seeds);
    EXPECT_FALSE(::Run.RecordOn);
    EXPECT_EQ(UsageRecordPath(), "");
    // The name was still drawn: the stream is the same with or without it.
    EXPECT_EQ(RandomSeeds(Seeds), after_name);
    SetRandomSeeds(Seeds, 1, 2, 3);
    OpenUsageRecord(::Run, Seeds);  // RecordOn is off: nothing drawn now
    EXPECT_EQ(RandomSeeds(Seeds), (std::array<int, 3>{1, 2, 3}));
    DataSet(1, 1, 3, {3, 2});
    CloseUsageRecord();
    EXPECT_EQ(Row(1), "");  // no message
  }
  fs::current_path(cwd);
  EXPECT_TRUE(Files(work).empty());
  EXPECT_EQ(Files(dir_).size(), 2u);  // only "plain" and "cwd"
}

TEST_F(UsageRecordTest, FileThatCannotBeCreatedSwitchesTheRecordOff) {
  // A directory already holds the name the stream will draw.
  SetRandomSeeds(Seeds, 5, 6, 7);
  std::string name;
  for (int i = 0; i < 11; ++i) {
    name += static_cast<char>(64 + RandomInt(Seeds, 26));
    if (i == 7) name += '.';
  }
  fs::create_directory(dir_ / name);
  Env.RecordDir = dir_.string();
  SetRandomSeeds(Seeds, 5, 6, 7);
  OpenUsageRecord(::Run, Seeds);
  EXPECT_FALSE(::Run.RecordOn);
  DataSet(1, 1, 3, {3, 2});
  CloseUsageRecord();
  EXPECT_TRUE(fs::is_directory(dir_ / name));
  EXPECT_EQ(Files(dir_).size(), 1u);
}

}  // namespace
