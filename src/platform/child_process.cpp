#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/stop_signals.h"

extern char** environ;

namespace {
// How a forked child that never became the program tells its parent why (the
// shell's statuses): it could not enter the folder, or not start the program.
constexpr int kCannotEnterFolder = 126;
constexpr int kCannotStart = 127;

// The child's environment: this process's, with every NAME=value of
// changes in place of that name's own. Made before the fork: a child of a
// process with several threads may call nothing that allocates before exec.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> names;
  for (const std::string& change : changes) names.push_back(change.substr(0, change.find('=') + 1));
  std::vector<std::string> result;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    bool changed = false;
    for (const std::string& name : names) changed = changed || text.substr(0, name.size()) == name;
    if (!changed) result.emplace_back(text);
  }
  result.insert(result.end(), changes.begin(), changes.end());
  return result;
}
}  // namespace

bool ProgramInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty()) continue;
    const std::string file = dir + "/" + name;
    struct stat info {};
    if (stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(file.c_str(), X_OK) == 0)
      return true;
  }
  return false;
}

ChildResult RunChild(const std::vector<std::string>& argv, const std::string& folder,
                     const std::string& log_file, int timeout_seconds,
                     const std::vector<std::string>& environment) {
  ChildResult result;
  if (argv.empty()) return result;
  if (StopSignal() != 0) {
    result.stopped = true;
    result.error = "stopped";
    return result;
  }
  const int log = open(log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (log < 0) {
    result.error = log_file + ": " + std::strerror(errno);
    return result;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const std::vector<std::string> env_texts = ChildEnvironment(environment);
  std::vector<char*> env;
  for (const std::string& e : env_texts) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    result.error = std::string("cannot start ") + argv[0] + ": " + std::strerror(errno);
    close(log);
    return result;
  }
  if (pid == 0) {
    // The child: its own process group, so that a kill reaches what it starts,
    // and every signal unblocked (a class-set worker thread blocks them).
    setpgid(0, 0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const int null_in = open("/dev/null", O_RDONLY);
    if (null_in >= 0) dup2(null_in, 0);
    dup2(log, 1);
    dup2(log, 2);
    if (chdir(folder.c_str()) != 0) _exit(kCannotEnterFolder);
    environ = env.data();
    execvp(args[0], args.data());
    _exit(kCannotStart);
  }
  close(log);
  result.started = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) {
      result.error = std::strerror(errno);
      return result;
    }
    // The child has a process group of its own, so a Ctrl-C at the
    // terminal does not reach it: it is ended here.
    const bool stopped = StopSignal() != 0;
    if (stopped || std::chrono::steady_clock::now() >= deadline) {
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      (stopped ? result.stopped : result.timed_out) = true;
      if (stopped) result.error = "stopped";
      return result;
    }
    // A short wait: a pdflatex run takes a tenth of a second, and a class
    // set makes hundreds of them, each noticed this much later at most.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
    if (result.exit_code == kCannotStart) {
      result.started = false;
      result.error = std::string("cannot run ") + argv[0];
    } else if (result.exit_code == kCannotEnterFolder) {
      result.started = false;
      result.error = "cannot enter folder " + folder;
    }
  }
  return result;
}
