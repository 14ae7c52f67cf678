// The one error type of Kestra: every failure that travels up to a caller,
// and every way the interactive program ends before its last screen, is an
// Error carrying what happened (its code), what to say (its message) and,
// where there is one, what caused it (an earlier line). The code decides the
// exit status and where the message is shown (exit_codes.h).
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

/// What happened. Each code is a row of the exit-code table.
enum class ErrorCode : uint8_t {
  kNone,             ///< no error: a normal end
  kQuit,             ///< the user ended the program (Q): not a failure
  kEndOfInput,       ///< the keys ran out
  kSignal,           ///< a stop signal; its number is the error's signal
  kDesignRefused,    ///< the model cannot be built for the design ("problem is too large!")
  kOutOfMemory,      ///< the heap cannot supply the storage ("Out of RAM")
  kStructureTooBig,  ///< a bounded array asked beyond its bound
  kNoTerminal,       ///< no terminal, or one smaller than 80 x 25
  kBadSetting,       ///< refused before anything ran: an argument, a setting, an input file
  kFailed,           ///< a failure while working (a file that cannot be written)
  kInternal,         ///< anything else that escaped
};

/// An error: thrown by what finds it and caught by a front end, which says
/// it (the interactive program on its screen, the command line on standard
/// error) and maps its code to the exit status.
class Error : public std::exception {
 public:
  explicit Error(ErrorCode code, std::string message = {}, std::string cause = {})
      : code_(code), message_(std::move(message)), cause_(std::move(cause)) {}
  /// A stop by signal n.
  static Error Stopped(int signal, std::string message) {
    Error e(ErrorCode::kSignal, std::move(message));
    e.signal_ = signal;
    return e;
  }

  ErrorCode Code() const { return code_; }
  /// What to say, without the words a front end puts around it.
  const std::string& Message() const { return message_; }
  /// What led to it (may be empty).
  const std::string& Cause() const { return cause_; }
  /// The signal number of a kSignal stop (0 otherwise).
  int Signal() const { return signal_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  ErrorCode code_;
  std::string message_;
  std::string cause_;
  int signal_ = 0;
};
