// Reproducible class sets: with SOURCE_DATE_EPOCH set, two runs of `kestra
// make` with the same inputs write the same bytes in every format (the .sav
// header's creation time and the PDF dates and /ID are the ones that would
// differ), whatever the time zone; a malformed SOURCE_DATE_EPOCH is refused
// before anything is written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "command/folder_snapshot.h"
#include "command/make_run.h"
#include "output/temp_files.h"
#include "platform/child_process.h"
#include "settings/environment.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

/// Sets an environment variable for the life of the object (unset when
/// value is empty), and puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name); old != nullptr) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class MakeReproducibleTest : public ConsoleTest {
 protected:
  TempDir dir_;
};

TEST(SourceDateEpochTest, DecimalSecondsOnly) {
  struct Case {
    std::optional<std::string> text;
    std::optional<int64_t> seconds;
    bool error;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, false},
      {"0", 0, false},
      {"1700000000", 1700000000, false},
      {"253402300799", 253402300799, false},
      {"253402300800", std::nullopt, true},
      {"9999999999999", std::nullopt, true},
      {"", std::nullopt, true},
      {"-1", std::nullopt, true},
      {" 1700000000", std::nullopt, true},
      {"1700000000 ", std::nullopt, true},
      {"1.5", std::nullopt, true},
      {"0x10", std::nullopt, true},
  };
  for (const Case& c : cases) {
    ScopedEnv env("SOURCE_DATE_EPOCH", c.text);
    const SourceDateEpoch epoch = ReadSourceDateEpoch();
    const std::string shown = c.text ? "\"" + *c.text + "\"" : "unset";
    EXPECT_EQ(epoch.seconds, c.seconds) << shown;
    EXPECT_EQ(!epoch.error.empty(), c.error) << shown;
    if (c.error) {
      EXPECT_NE(epoch.error.find("SOURCE_DATE_EPOCH"), std::string::npos) << shown;
    }
  }
}

// Two runs a few seconds apart, the second in another time zone: every file
// of every format the same, byte for byte; the .sav header says the UTC date
// and time of the epoch (1700000000 is 14 Nov 2023 22:13:20 UTC).
TEST_F(MakeReproducibleTest, TwoRunsWithSourceDateEpochAreByteIdentical) {
  std::string formats = "text,latex,moodle,anova-csv,csv-long,csv-wide,sav,r";
  const bool pdf = ProgramInPath("pdflatex");
  if (pdf) formats += ",pdf";
  ScopedEnv epoch("SOURCE_DATE_EPOCH", "1700000000");
  const std::pair<const char*, const char*> runs[] = {{"UTC", "first"}, {"Asia/Tokyo", "second"}};
  for (const auto& [zone, folder] : runs) {
    ScopedEnv tz("TZ", std::string(zone));
    tzset();
    const MakeRun run = RunMake({"--within", "2", "--between", "1", "--levels", "2,3,2", "--count",
                                 "2", "--secret", "s", "--format", formats, "--out", folder});
    ASSERT_EQ(run.code, 0) << run.err;
  }
  tzset();
  const auto first = FilesBelow("first");
  const auto second = FilesBelow("second");
  ASSERT_EQ(first.size(), second.size());
  for (const auto& [name, bytes] : first) {
    ASSERT_EQ(second.count(name), 1u) << name;
    EXPECT_TRUE(second.at(name) == bytes) << name << " differs";
  }
  const std::string sav = first.at("001/data.sav");
  EXPECT_NE(sav.find("14 Nov 2322:13:20"), std::string::npos);
  if (pdf) {
    EXPECT_EQ(first.count("002/key.pdf"), 1u);
    EXPECT_NE(first.at("002/key.pdf").find("/CreationDate (D:20231114221320"), std::string::npos);
  } else {
    std::printf("pdflatex is not installed: the PDF files were not compared\n");
  }
}

// Without SOURCE_DATE_EPOCH the .sav header records the clock's time.
TEST_F(MakeReproducibleTest, WithoutItTheSavRecordsTheClock) {
  ScopedEnv epoch("SOURCE_DATE_EPOCH", std::nullopt);
  const MakeRun run = RunMake(
      {"--within", "1", "--levels", "3", "--seed", "1,2,3", "--format", "sav", "--out", "now"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadFile("now/data.sav").find("14 Nov 23"), std::string::npos);
}

TEST_F(MakeReproducibleTest, AMalformedValueIsRefusedBeforeAnythingIsWritten) {
  ScopedEnv epoch("SOURCE_DATE_EPOCH", std::string("yesterday"));
  const MakeRun run =
      RunMake({"--within", "1", "--seed", "1,2,3", "--format", "sav,text", "--out", "bad"});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("SOURCE_DATE_EPOCH=\"yesterday\" is not valid"), std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists("bad"));
}

}  // namespace
