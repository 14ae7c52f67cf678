// The exercises' folders made ahead by a thread of their own: each exercise
// gets its folder as if it had made it itself (a folder that cannot be made
// gives the exercise the same reason, and those after it are still made), a
// folder that its exercise leaves empty goes again, and the folders made
// ahead are removed with the staging folder when the run fails.
#include "command/exercise_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "command/class_set_folder.h"
#include "command/make_formats.h"
#include "output/temp_files.h"

namespace fs = std::filesystem;

namespace {

// The one staging folder beside --out o.
fs::path Staging() {
  for (const auto& entry : fs::directory_iterator(".")) {
    if (entry.path().filename().string().rfind(".o.kestra-new-", 0) == 0) return entry.path();
  }
  return {};
}

class ExerciseFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_EQ(folder_->Take("o", false, {}, error), ErrorCode::kNone) << error;
    for (const char* id : {"001", "002", "003", "004"}) {
      exercises_.push_back(MakeExercise{id, std::array<int, 3>{1, 2, 3}, fs::path("o") / id});
    }
    text_ = FindMakeFormat("text")->create();
    formats_ = {text_.get()};
  }
  TempDir dir_;
  std::unique_ptr<ClassSetFolder> folder_ = std::make_unique<ClassSetFolder>();
  std::vector<MakeExercise> exercises_;
  std::unique_ptr<MakeFormat> text_;
  std::vector<MakeFormat*> formats_;
};

TEST_F(ExerciseFoldersTest, EachExerciseGetsItsFolderAsIfItMadeItItself) {
  // A folder that is there already cannot be made anew: its exercise is told
  // so in the words of a folder made at its first file.
  const fs::path staging = Staging();
  ASSERT_FALSE(staging.empty());
  ASSERT_TRUE(fs::create_directory(staging / "002"));
  ExerciseFolders folders(*folder_, "o", exercises_, formats_);
  std::string error;
  const int first = folders.Open(0, "001", error);
  EXPECT_GE(first, 0) << error;
  EXPECT_EQ(folders.Open(1, "002", error), -1);
  EXPECT_EQ(error, "cannot create the folder o/002: File exists");
  // The exercises after it make theirs themselves, as one by one.
  for (size_t i : {2u, 3u}) {
    error.clear();
    const int fd = folders.Open(i, exercises_[i].id, error);
    EXPECT_GE(fd, 0) << i << ": " << error;
    if (fd >= 0) {
      struct stat info {};
      EXPECT_EQ(fstat(fd, &info), 0);
      EXPECT_TRUE(S_ISDIR(info.st_mode));
      close(fd);
    }
  }
  if (first >= 0) close(first);
  for (const char* id : {"001", "002", "003", "004"}) EXPECT_TRUE(fs::is_directory(staging / id));
}

TEST_F(ExerciseFoldersTest, AFolderLeftEmptyGoesAndAFailedRunTakesThemAll) {
  const fs::path staging = Staging();
  {
    ExerciseFolders folders(*folder_, "o", exercises_, formats_);
    // Exercise 3 wrote nothing: its folder, made ahead, goes again.
    folders.DropUnused(2, "003");
    std::string error;
    const int fd = folders.Open(3, "004", error);
    ASSERT_GE(fd, 0) << error;
    close(fd);
    folders.Stop();
  }
  EXPECT_TRUE(fs::is_directory(staging / "001"));
  EXPECT_FALSE(fs::exists(staging / "003"));
  // Never committed: the staging folder goes with everything made ahead.
  folder_.reset();
  EXPECT_FALSE(fs::exists(staging));
  EXPECT_FALSE(fs::exists("o"));
}

}  // namespace
