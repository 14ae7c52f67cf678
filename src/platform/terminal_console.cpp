// The terminal backend; see terminal_console.h. The terminal modes and the
// signal handlers are in terminal_modes.cpp; this file holds the key input
// (the wait, then reading and decoding) and the painting.
#include "platform/terminal_console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/error.h"
#include "platform/terminal_modes.h"

namespace {
constexpr auto kPaintInterval = std::chrono::milliseconds(30);
}  // namespace

TerminalConsole::TerminalConsole(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {}

TerminalConsole::~TerminalConsole() { Stop(false); }

void TerminalConsole::ReadSize() {
  cols_ = rows_ = 0;
  too_small_ = false;
  if (!out_tty_) return;
  winsize ws{};
  if (::ioctl(out_fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return;
  cols_ = ws.ws_col;
  rows_ = ws.ws_row;
  too_small_ = cols_ < ScreenModel::kCols || rows_ < ScreenModel::kRows;
}

bool TerminalConsole::Start(std::string& error) {
  if (started_) return true;
  if (TerminalTaken()) {
    error = "kestra: the terminal is already in use by another console";
    return false;
  }
  out_tty_ = ::isatty(out_fd_) != 0;
  ReadSize();
  if (too_small_) {
    error = "kestra: this terminal is " + std::to_string(cols_) + " x " + std::to_string(rows_) +
            "; Kestra needs at least 80 columns and 25 rows.";
    return false;
  }
  if (!TakeTerminal(in_fd_, out_fd_, error)) return false;
  in_tty_ = InputIsTerminal();
  started_ = true;
  WriteAll(std::string(kEnterScreen));
  NoteScreenEntered();
  painter_.Invalidate();
  Paint();
  return true;
}

void TerminalConsole::Stop(bool keep_screen) {
  if (!started_) return;
  started_ = false;
  RestoreTerminalNow();
  if (keep_screen) WriteAll(KeptScreenText(Screen()));
  ReleaseTerminal();
}

void TerminalConsole::WriteAll(const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(out_fd_, p, left);
    if (n > 0) {
      p += n;
      left -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A non-blocking output: wait for room, but never for ever.
      pollfd pfd{out_fd_, POLLOUT, 0};
      if (::poll(&pfd, 1, 1000) > 0) continue;
    }
    return;  // the output is gone (hung up, closed): nothing more to show
  }
}

void TerminalConsole::Paint() {
  if (!started_) return;
  last_paint_ = Clock::now();
  if (too_small_) {
    if (!small_notice_shown_) {
      WriteAll(
          "\x1b[0m\x1b[2J\x1b[HKestra needs at least 80 columns and 25 rows; this terminal is "
          "now " +
          std::to_string(cols_) + " x " + std::to_string(rows_) + ". Please enlarge it.");
      small_notice_shown_ = true;
    }
    return;
  }
  std::string frame;
  painter_.Paint(Screen(), frame);
  WriteAll(frame);
  painted_version_ = Screen().Version();
  ever_painted_ = true;
  painted_since_key_ = true;
}

void TerminalConsole::Repaint() {
  ReadSize();
  small_notice_shown_ = false;
  painter_.Invalidate();
  Paint();
}

void TerminalConsole::Present() {
  if (!started_) return;
  if (TakeRepaintRequest()) {
    Repaint();
    return;
  }
  if (!ever_painted_ || Screen().Version() != painted_version_) Paint();
}

void TerminalConsole::HandleSignals() {
  const int sig = PendingExitSignal();
  if (sig != 0 && !exit_thrown_) {
    exit_thrown_ = true;
    throw Error::Stopped(sig, "kestra: interrupted");
  }
  if (TakeRepaintRequest()) Repaint();
}

void TerminalConsole::EndOfInput() {
  throw Error(ErrorCode::kEndOfInput, "kestra: end of input; stopping.");
}

void TerminalConsole::AfterOutput() {
  if (!started_) return;
  HandleSignals();
  if (Screen().Version() == painted_version_) return;
  // The first output after a key is painted at once: work that follows it
  // may be long, and the user must see that the key was taken. Later output
  // is painted at most once a frame.
  if (!painted_since_key_ || Clock::now() - last_paint_ >= kPaintInterval) Paint();
}

int TerminalConsole::NextByte() {
  for (;;) {
    if (!keys_.empty()) {
      int key = keys_.front();
      keys_.pop_front();
      painted_since_key_ = false;
      return key;
    }
    if (started_) HandleSignals();
    if (at_eof_) EndOfInput();
    Present();  // the terminal shows the model before the wait
    if (WaitForInput()) ReadAndDecode();
  }
}

bool TerminalConsole::WaitForInput() {
  int timeout_ms = -1;
  if (decoder_.Pending()) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(escape_deadline_ - Clock::now());
    if (left.count() <= 0) {
      TakeKeys([this](std::vector<int>& keys) { decoder_.Timeout(keys); });
      return false;
    }
    timeout_ms = static_cast<int>(left.count()) + 1;
  }
  const int wake_fd = WakeFd();
  pollfd fds[2] = {{in_fd_, POLLIN, 0}, {wake_fd, POLLIN, 0}};
  nfds_t nfds = wake_fd >= 0 ? 2 : 1;
  int ready = ::poll(fds, nfds, timeout_ms);
  if (ready < 0) {
    if (errno != EINTR && errno != EAGAIN) {
      at_eof_ = true;  // the input cannot be waited on: nothing more will come
    }
    return false;
  }
  if (ready == 0) return false;  // the escape wait ran out; handled on the next round
  if (nfds == 2 && (fds[1].revents & POLLIN) != 0) DrainWake();
  if (fds[0].revents == 0) return false;
  if ((fds[0].revents & POLLNVAL) != 0) {
    at_eof_ = true;
    return false;
  }
  return true;
}

void TerminalConsole::ReadAndDecode() {
  // A terminal delivers a key's whole sequence at once; other input is taken
  // one byte at a time so that nothing beyond the keys used is consumed from
  // a shared input.
  unsigned char buf[64];
  size_t want = in_tty_ ? sizeof buf : 1;
  ssize_t n = ::read(in_fd_, buf, want);
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
  if (n <= 0) {
    // End of input, or an input that failed: an ESC held is still a key.
    TakeKeys([this](std::vector<int>& keys) { decoder_.Timeout(keys); });
    at_eof_ = true;
    return;
  }
  TakeKeys([&](std::vector<int>& keys) {
    for (ssize_t i = 0; i < n; ++i) decoder_.Feed(buf[i], keys);
  });
  // The rest of a sequence must follow within the escape wait of the last
  // byte that came.
  if (decoder_.Pending()) {
    escape_deadline_ = Clock::now() + std::chrono::milliseconds(KeyDecoder::kEscapeWaitMs);
  }
}
