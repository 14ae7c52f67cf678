// The terminal console over a pipe (keys, end of input, signals, leaving the
// screen) and over a pseudo-terminal (raw mode, the size check, restoring the
// modes).
#include "platform/terminal_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/error.h"
#include "test_support.h"

namespace {

// The keys as the key stream holds them: an extended key as 0 and its code.
void PushKey(std::vector<int>& keys, const Key& key) {
  if (key.extended) keys.push_back(0);
  keys.push_back(key.code);
}

std::string ReadAllFrom(int fd) {
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  return text;
}

// A console reading from a pipe and painting into a temporary file.
class PipeConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    in_read_ = p[0];
    in_write_ = p[1];
    char name[] = "/tmp/kestra-term-XXXXXX";
    out_fd_ = ::mkstemp(name);
    ASSERT_GE(out_fd_, 0);
    ::unlink(name);
    console_ = std::make_unique<TerminalConsole>(in_read_, out_fd_);
  }
  void TearDown() override {
    console_.reset();
    for (int fd : {in_read_, in_write_, out_fd_}) {
      if (fd >= 0) ::close(fd);
    }
  }
  void Send(const std::string& bytes) {
    ASSERT_EQ(::write(in_write_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void CloseInput() {
    ::close(in_write_);
    in_write_ = -1;
  }
  std::string Output() {
    ::lseek(out_fd_, 0, SEEK_SET);
    return ReadAllFrom(out_fd_);
  }
  void Start() {
    std::string error;
    ASSERT_TRUE(console_->Start(error)) << error;
  }

  int in_read_ = -1, in_write_ = -1, out_fd_ = -1;
  std::unique_ptr<TerminalConsole> console_;
};

TEST_F(PipeConsoleTest, KeysArriveDecodedThenEndOfInputEndsTheProgram) {
  Start();
  Send("s\x1b[Aw\x1bOQ2\n\x7f\x11\x1b");
  CloseInput();
  std::vector<int> keys;
  ProgramEnd end = ExpectExit([&] {
    for (;;) PushKey(keys, console_->ReadKey());
  });
  std::vector<int> expected = {'s', 0, 72, 'w', 0, 60, '2', 13, 8, 17, 27};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(end.code, 1);
  EXPECT_FALSE(end.keep_screen);
  EXPECT_EQ(end.message, "kestra: end of input; stopping.");
  // End of input is for ever: the next read ends again at once.
  EXPECT_EQ(ExpectExit([&] { console_->ReadKey(); }).code, 1);
}

TEST_F(PipeConsoleTest, EmptyInputEndsAtTheFirstRead) {
  Start();
  CloseInput();
  EXPECT_EQ(ExpectExit([&] { console_->ReadKey(); }).message, "kestra: end of input; stopping.");
}

TEST_F(PipeConsoleTest, LoneEscapeIsAKeyWhileTheInputStaysOpen) {
  Start();
  Send("\x1b");
  // No further byte comes and the input is not closed: the escape wait runs
  // out and ESC is the key (a missing timeout would block here for ever).
  EXPECT_EQ(console_->ReadKey(), Key::Ordinary(27));
  Send("x");
  EXPECT_EQ(console_->ReadKey(), Key::Ordinary('x'));
}

TEST_F(PipeConsoleTest, FramesShowTheModelAndStopLeavesTheScreen) {
  Start();
  console_->Write("Select one of two modes:");
  console_->Present();
  console_->Stop(false);
  std::string out = Output();
  EXPECT_EQ(out.rfind("\x1b[?1049h", 0), 0u) << "the alternate screen comes first";
  EXPECT_NE(out.find("Select one of two modes:"), std::string::npos) << "short gaps are rewritten";
  const std::string leave = "\x1b[0m\x1b[?25h\x1b[?1049l";
  ASSERT_GE(out.size(), leave.size());
  EXPECT_EQ(out.substr(out.size() - leave.size()), leave);
  // Stopping again writes nothing more.
  console_->Stop(true);
  EXPECT_EQ(Output(), out);
}

TEST_F(PipeConsoleTest, StopKeepingTheScreenRepeatsItsRowsInTheNormalScreen) {
  Start();
  console_->LineEnd();
  console_->Write("Kestra terminated normally.");
  console_->LineEnd();
  console_->Stop(true);
  std::string out = Output();
  const std::string tail = "\x1b[?1049l\r\nKestra terminated normally.\r\n";
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

TEST_F(PipeConsoleTest, OutputIsPaintedWhileNoKeyIsRead) {
  Start();
  console_->Write("Computing model ");
  // Progress dots come slowly; each one after a pause is painted as it is
  // written, not at the next key read.
  for (int i = 0; i < 3; ++i) {
    size_t before = Output().size();
    ::usleep(40 * 1000);
    console_->Write(".");
    std::string out = Output();
    ASSERT_GT(out.size(), before) << "dot " << i;
    EXPECT_NE(out.find('.', before), std::string::npos) << "dot " << i;
  }
}

struct SignalCase {
  const char* name;
  int sig;
  int code;
};

// Shown in the test's listing instead of the case's bytes.
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name << ", exit " << c.code; }

class PipeConsoleSignalTest : public PipeConsoleTest,
                              public ::testing::WithParamInterface<SignalCase> {};

TEST_P(PipeConsoleSignalTest, SignalEndsTheProgramAtTheNextReadAndHandlersAreRestored) {
  const SignalCase c = GetParam();
  struct sigaction before {};
  ASSERT_EQ(::sigaction(c.sig, nullptr, &before), 0);
  ASSERT_EQ(before.sa_handler, SIG_DFL) << "the test runner must not ignore the signal";
  Start();
  struct sigaction during {};
  ::sigaction(c.sig, nullptr, &during);
  ASSERT_NE(during.sa_handler, SIG_DFL) << "no handler: raising would end the test binary";
  ::raise(c.sig);
  ProgramEnd end = ExpectExit([&] { console_->ReadKey(); });
  EXPECT_EQ(end.code, c.code);
  EXPECT_EQ(end.message, "kestra: interrupted");
  // While the stack unwinds, output must not throw a second time.
  console_->Write("closing files");
  console_->Stop(false);
  struct sigaction after {};
  ::sigaction(c.sig, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(Signals, PipeConsoleSignalTest,
                         ::testing::Values(SignalCase{"SIGINT", SIGINT, 130},
                                           SignalCase{"SIGTERM", SIGTERM, 143},
                                           SignalCase{"SIGHUP", SIGHUP, 129},
                                           SignalCase{"SIGQUIT", SIGQUIT, 131}),
                         [](const ::testing::TestParamInfo<SignalCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST_F(PipeConsoleTest, SignalDuringOutputEndsTheProgram) {
  Start();
  ::raise(SIGINT);
  EXPECT_EQ(ExpectExit([&] { console_->Write("a long report line"); }).code, 130);
}

TEST_F(PipeConsoleTest, SecondConsoleCannotTakeTheTerminal) {
  Start();
  TerminalConsole other(in_read_, out_fd_);
  std::string error;
  EXPECT_FALSE(other.Start(error));
  EXPECT_FALSE(error.empty());
  console_->Stop(false);
  EXPECT_TRUE(other.Start(error)) << error;
  other.Stop(false);
}

// A pseudo-terminal: the console works on the slave side, the test plays the
// terminal on the master side.
class PtyConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(::grantpt(master_), 0);
    ASSERT_EQ(::unlockpt(master_), 0);
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ASSERT_EQ(::tcgetattr(slave_, &original_), 0);
  }
  void TearDown() override {
    ::close(slave_);
    ::close(master_);
  }
  void SetSize(int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ASSERT_EQ(::ioctl(master_, TIOCSWINSZ, &ws), 0);
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  int master_ = -1, slave_ = -1;
  termios original_{};
};

TEST_F(PtyConsoleTest, TooSmallTerminalIsRefusedAndLeftUntouched) {
  SetSize(70, 20);
  TerminalConsole console(slave_, slave_);
  std::string error;
  EXPECT_FALSE(console.Start(error));
  EXPECT_EQ(error,
            "kestra: this terminal is 70 x 20; Kestra needs at least 80 columns and 25 rows.");
  termios now{};
  ASSERT_EQ(::tcgetattr(slave_, &now), 0);
  EXPECT_EQ(now.c_lflag, original_.c_lflag);
  EXPECT_EQ(now.c_iflag, original_.c_iflag);
  EXPECT_EQ(ReadAllFrom(master_), "") << "nothing is drawn";
}

TEST_F(PtyConsoleTest, RawModeWhileRunningAndTheModesBackAfterStop) {
  SetSize(80, 25);
  TerminalConsole console(slave_, slave_);
  std::string error;
  ASSERT_TRUE(console.Start(error)) << error;
  termios raw{};
  ASSERT_EQ(::tcgetattr(slave_, &raw), 0);
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
  EXPECT_NE(raw.c_lflag & ISIG, 0u) << "Ctrl-C must stay an interrupt";

  // Ctrl-Q and Ctrl-S get through (no flow control), Enter is 13, and a
  // sequence is one key.
  Type("\x11\x13\r\x1b[6~");
  std::vector<int> keys;
  for (int i = 0; i < 4; ++i) PushKey(keys, console.ReadKey());
  EXPECT_EQ(keys, (std::vector<int>{17, 19, 13, 0, 81}));

  console.Stop(false);
  termios after{};
  ASSERT_EQ(::tcgetattr(slave_, &after), 0);
  EXPECT_EQ(after.c_lflag, original_.c_lflag);
  EXPECT_EQ(after.c_iflag, original_.c_iflag);
  EXPECT_EQ(after.c_oflag, original_.c_oflag);
}

TEST_F(PtyConsoleTest, DestructorGivesTheTerminalBack) {
  SetSize(100, 40);  // larger than needed is fine
  {
    TerminalConsole console(slave_, slave_);
    std::string error;
    ASSERT_TRUE(console.Start(error)) << error;
  }
  termios after{};
  ASSERT_EQ(::tcgetattr(slave_, &after), 0);
  EXPECT_EQ(after.c_lflag, original_.c_lflag);
  std::string shown = ReadAllFrom(master_);
  EXPECT_NE(shown.find("\x1b[?1049l"), std::string::npos);
}

}  // namespace

namespace {

// These run in a child process: the program ends there.
using PipeConsoleDeathTest = PipeConsoleTest;

TEST_F(PipeConsoleDeathTest, SecondInterruptBeforeTheFirstIsSeenLeavesAtOnce) {
  // A computation that neither reads keys nor writes never sees the first
  // Ctrl-C; the second one must still get the user out, terminal restored.
  EXPECT_EXIT(
      {
        Start();
        ::raise(SIGINT);
        ::raise(SIGINT);
        std::abort();  // not reached
      },
      ::testing::ExitedWithCode(130), "kestra: interrupted");
  EXPECT_NE(Output().find("\x1b[?1049l"), std::string::npos);
}

TEST_F(PipeConsoleDeathTest, CrashRestoresTheTerminalAndStillCrashes) {
  // SIGABRT, as an uncaught exception or a failed assertion raises it (and
  // one that sanitizers leave to the default action).
  EXPECT_EXIT(
      {
        Start();
        ::raise(SIGABRT);
        ::_exit(0);  // a handler that swallowed the signal would get here
      },
      ::testing::KilledBySignal(SIGABRT), "");
  std::string out = Output();
  EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos);
}

}  // namespace
