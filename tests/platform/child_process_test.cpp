// A child's environment: this process's, with the given NAME=value in place
// of that name's own (pdflatex is pointed at a copy of its format so).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/child_process.h"

namespace {

std::string ChildOutput(const std::string& script, const std::vector<std::string>& environment) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const std::string log = (folder / "kestra-child-env.txt").string();
  const ChildResult r = RunChild({"sh", "-c", script}, folder.string(), log, 30, environment);
  EXPECT_TRUE(r.started) << r.error;
  EXPECT_EQ(r.exit_code, 0);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(log);
  return text.str();
}

TEST(ChildProcess, EnvironmentChangesReplaceOrAddAndKeepTheRest) {
  setenv("KESTRA_CHILD_A", "own", 1);
  setenv("KESTRA_CHILD_AB", "kept", 1);
  unsetenv("KESTRA_CHILD_NEW");
  struct Case {
    std::vector<std::string> environment;
    const char* expected;
  } cases[] = {
      {{}, "own|kept|"},
      // The name, not a prefix of another: KESTRA_CHILD_AB stays.
      {{"KESTRA_CHILD_A=given"}, "given|kept|"},
      {{"KESTRA_CHILD_NEW=new"}, "own|kept|new"},
      {{"KESTRA_CHILD_A=", "KESTRA_CHILD_NEW=x=y"}, "|kept|x=y"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChildOutput("printf '%s|%s|%s' \"$KESTRA_CHILD_A\" \"$KESTRA_CHILD_AB\" "
                          "\"$KESTRA_CHILD_NEW\"",
                          c.environment),
              c.expected);
  }
  // Set once: no name is in the child's environment twice.
  EXPECT_EQ(ChildOutput("env | grep -c '^KESTRA_CHILD_A='", {"KESTRA_CHILD_A=given"}), "1\n");
  unsetenv("KESTRA_CHILD_A");
  unsetenv("KESTRA_CHILD_AB");
}

}  // namespace
