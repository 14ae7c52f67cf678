// The exit-code table: the status, the screen kept and where the message
// goes for every way a run ends, and the Error that carries them.
#include "platform/exit_codes.h"

#include <gtest/gtest.h>

namespace {

TEST(ExitCodesTest, EveryWayARunEndsHasItsStatus) {
  struct Case {
    ErrorCode code;
    int status;
    bool keep_screen;
    bool message_to_stderr;
  };
  // The statuses the usage texts promise: 0 a normal end or Q; 1 a fatal
  // stop, end of input, no terminal or a failure while writing; 2 refused
  // before anything ran. A halt's message is on the screen it keeps.
  const Case cases[] = {
      {ErrorCode::kNone, 0, true, true},         {ErrorCode::kQuit, 0, false, true},
      {ErrorCode::kEndOfInput, 1, false, true},  {ErrorCode::kDesignRefused, 1, true, false},
      {ErrorCode::kOutOfMemory, 1, true, false}, {ErrorCode::kStructureTooBig, 1, true, false},
      {ErrorCode::kNoTerminal, 1, false, true},  {ErrorCode::kBadSetting, 2, false, true},
      {ErrorCode::kFailed, 1, true, true},       {ErrorCode::kInternal, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    const ExitRow& row = ExitRowOf(c.code);
    EXPECT_EQ(row.code, c.code);
    EXPECT_EQ(ExitStatus(c.code), c.status);
    EXPECT_EQ(ExitStatus(Error(c.code, "x")), c.status);
    EXPECT_EQ(row.keep_screen, c.keep_screen);
    EXPECT_EQ(row.message_to_stderr, c.message_to_stderr);
  }
}

TEST(ExitCodesTest, AStopBySignalNEndsWith128PlusN) {
  const Error interrupted = Error::Stopped(2, "kestra: interrupted");
  EXPECT_EQ(interrupted.Code(), ErrorCode::kSignal);
  EXPECT_EQ(interrupted.Signal(), 2);
  EXPECT_EQ(ExitStatus(interrupted), 130);
  EXPECT_EQ(ExitStatus(ErrorCode::kSignal, 15), 143);
  EXPECT_FALSE(ExitRowOf(ErrorCode::kSignal).keep_screen);
  // Only a stop by signal takes a number; another code ignores it.
  EXPECT_EQ(ExitStatus(ErrorCode::kFailed, 15), 1);
}

TEST(ExitCodesTest, AnErrorIsAStandardExceptionWithItsMessageAndCause) {
  try {
    throw Error(ErrorCode::kStructureTooBig, "IntArAlloc", "Requested 5 integers");
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "IntArAlloc");
    const auto* error = dynamic_cast<const Error*>(&e);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Cause(), "Requested 5 integers");
    EXPECT_EQ(error->Signal(), 0);
  }
}

}  // namespace
