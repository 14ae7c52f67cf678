// The terminal backend; see terminal_console.h.
//
// Signals. The handlers do only what is safe in a handler: SIGINT, SIGTERM,
// SIGHUP and SIGQUIT note the signal and wake the key wait through a pipe;
// the next key read or output operation then ends the program by throwing
// ProgramExit (exit code 128 + signal), so that the stack unwinds and open
// files are flushed and closed. A second such signal before the first was
// acted on (a computation that neither reads nor writes) restores the
// terminal at once and exits. Ctrl-Z gives the terminal back inside its
// handler, stops, and on resume takes it again and asks for a full repaint;
// a resize asks for a repaint. A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) restores the terminal and passes the signal on to the handler
// that was there before. A signal that was ignored when the program started
// (nohup, a background job) stays ignored.
#include "platform/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/program_exit.h"

namespace {

constexpr char kEnterScreen[] = "\x1b[?1049h\x1b[0;40m\x1b[2J\x1b[H";
constexpr char kLeaveScreen[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr auto kPaintInterval = std::chrono::milliseconds(30);

constexpr int kExitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kOtherSignals[] = {SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE};
constexpr int kMaxSignal = 65;

// State shared with the signal handlers. Plain data only: the handlers read
// it and call nothing but async-signal-safe functions.
struct SignalShared {
  TerminalConsole* owner = nullptr;
  int tty_fd = -1;  // the terminal whose modes are changed, or -1
  int out_fd = 1;
  int wake_read = -1;
  int wake_write = -1;
  termios saved{};
  termios raw{};
  volatile sig_atomic_t raw_active = 0;     // the terminal is in raw mode
  volatile sig_atomic_t screen_active = 0;  // the alternate screen is shown
  volatile sig_atomic_t suspended = 0;      // given back for Ctrl-Z
  volatile sig_atomic_t exit_signal = 0;    // interrupt not yet acted on
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
  struct sigaction old_actions[kMaxSignal] {};
  bool installed[kMaxSignal]{};
};

SignalShared g;

void RawWrite(int fd, const char* bytes, size_t len) {
  while (len > 0) {
    ssize_t n = ::write(fd, bytes, len);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes += n;
    len -= static_cast<size_t>(n);
  }
}

void Wake() {
  if (g.wake_write >= 0) {
    char b = 1;
    [[maybe_unused]] ssize_t n = ::write(g.wake_write, &b, 1);
  }
}

// Gives the terminal back; safe in a signal handler.
void RestoreTerminalNow() {
  if (g.screen_active != 0) {
    RawWrite(g.out_fd, kLeaveScreen, sizeof kLeaveScreen - 1);
    g.screen_active = 0;
  }
  if (g.raw_active != 0) {
    ::tcsetattr(g.tty_fd, TCSANOW, &g.saved);
    g.raw_active = 0;
  }
}

// Takes the terminal again after a stop; safe in a signal handler.
void RetakeTerminalNow() {
  if (g.tty_fd >= 0 && ::tcsetattr(g.tty_fd, TCSANOW, &g.raw) == 0) g.raw_active = 1;
  RawWrite(g.out_fd, kEnterScreen, sizeof kEnterScreen - 1);
  g.screen_active = 1;
}

void OnExitSignal(int sig) {
  int saved_errno = errno;
  if (g.exit_signal != 0) {
    // The program did not get to the first one: leave now.
    RestoreTerminalNow();
    constexpr char kMessage[] = "kestra: interrupted\n";
    RawWrite(2, kMessage, sizeof kMessage - 1);
    ::_exit(128 + sig);
  }
  g.exit_signal = sig;
  Wake();
  errno = saved_errno;
}

void OnStop(int) {
  int saved_errno = errno;
  bool had_terminal = g.screen_active != 0 || g.raw_active != 0;
  RestoreTerminalNow();
  g.suspended = 1;
  // Stop for real: default action, unblocked, raised.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction mine {};
  ::sigaction(SIGTSTP, &dfl, &mine);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP);
  // Continued.
  ::sigaction(SIGTSTP, &mine, nullptr);
  g.suspended = 0;
  if (had_terminal) RetakeTerminalNow();
  g.resumed = 1;
  Wake();
  errno = saved_errno;
}

void OnContinue(int) {
  int saved_errno = errno;
  // Continued after a stop this program did not see coming (SIGSTOP): the
  // shell may have changed the modes and written over the screen.
  if (g.suspended == 0 && g.raw_active != 0) ::tcsetattr(g.tty_fd, TCSANOW, &g.raw);
  g.resumed = 1;
  Wake();
  errno = saved_errno;
}

void OnResize(int) {
  int saved_errno = errno;
  g.resized = 1;
  Wake();
  errno = saved_errno;
}

void OnCrash(int sig, siginfo_t* info, void*) {
  RestoreTerminalNow();
  // Hand the signal to whoever handled it before (the default action, or a
  // sanitizer). A fault the hardware raised repeats when the handler
  // returns; a signal sent by raise() or kill() is sent again, and arrives
  // as soon as this handler returns.
  if (sig > 0 && sig < kMaxSignal && g.installed[sig]) {
    ::sigaction(sig, &g.old_actions[sig], nullptr);
    g.installed[sig] = false;
  } else {
    ::signal(sig, SIG_DFL);
  }
  if (info == nullptr || info->si_code <= 0) ::raise(sig);
}

// Installs the handler for sig, remembering the old action; a signal the
// program inherited as ignored stays ignored unless force is set.
void InstallAction(int sig, struct sigaction& act, bool force) {
  struct sigaction old {};
  if (::sigaction(sig, nullptr, &old) != 0) return;
  if (!force && old.sa_handler == SIG_IGN) return;
  sigemptyset(&act.sa_mask);
  act.sa_flags |= SA_RESTART;  // file writes elsewhere must not fail with EINTR
  if (::sigaction(sig, &act, nullptr) != 0) return;
  g.old_actions[sig] = old;
  g.installed[sig] = true;
}

void Install(int sig, void (*handler)(int), bool force) {
  struct sigaction act {};
  act.sa_handler = handler;
  InstallAction(sig, act, force);
}

void InstallCrash(int sig) {
  struct sigaction act {};
  act.sa_sigaction = OnCrash;
  act.sa_flags = SA_SIGINFO;
  InstallAction(sig, act, true);
}

void InstallHandlers() {
  for (int sig : kExitSignals) Install(sig, OnExitSignal, false);
  for (int sig : kCrashSignals) InstallCrash(sig);
  Install(SIGTSTP, OnStop, false);
  Install(SIGCONT, OnContinue, true);
  Install(SIGWINCH, OnResize, true);
  // A closed output pipe is a failed write, not a death that leaves the
  // terminal in raw mode.
  struct sigaction old {};
  if (::sigaction(SIGPIPE, nullptr, &old) == 0) {
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    if (::sigaction(SIGPIPE, &ign, nullptr) == 0) {
      g.old_actions[SIGPIPE] = old;
      g.installed[SIGPIPE] = true;
    }
  }
}

void RemoveHandlers() {
  auto remove = [](int sig) {
    if (!g.installed[sig]) return;
    ::sigaction(sig, &g.old_actions[sig], nullptr);
    g.installed[sig] = false;
  };
  for (int sig : kExitSignals) remove(sig);
  for (int sig : kCrashSignals) remove(sig);
  for (int sig : kOtherSignals) remove(sig);
}

void RestoreAtExit() {
  if (g.owner != nullptr) g.owner->Stop(false);
}

void DrainWake() {
  char buf[64];
  while (::read(g.wake_read, buf, sizeof buf) > 0) {
  }
}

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
  if (g.owner != nullptr) {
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
  int wake[2];
  if (::pipe(wake) != 0) {
    error = std::string("kestra: cannot set up the terminal: ") + std::strerror(errno);
    return false;
  }
  for (int fd : wake) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  g.wake_read = wake[0];
  g.wake_write = wake[1];
  g.exit_signal = 0;
  g.resized = 0;
  g.resumed = 0;
  g.suspended = 0;
  g.out_fd = out_fd_;
  g.tty_fd = -1;
  in_tty_ = ::isatty(in_fd_) != 0 && ::tcgetattr(in_fd_, &g.saved) == 0;
  if (in_tty_) {
    g.tty_fd = in_fd_;
    g.raw = g.saved;
    // Keys one at a time, unechoed and untranslated: Ctrl-Q and Ctrl-S
    // arrive (IXON off), Enter is 13 (ICRNL off), Ctrl-V and Ctrl-O arrive
    // (IEXTEN off). ISIG stays on, so Ctrl-C, Ctrl-Z and Ctrl-\ are signals.
    g.raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
    g.raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    g.raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // frames never use a bare LF
    g.raw.c_cflag |= CS8;
    g.raw.c_cc[VMIN] = 1;
    g.raw.c_cc[VTIME] = 0;
  }
  g.owner = this;
  InstallHandlers();
  static bool at_exit_registered = false;
  if (!at_exit_registered) {
    std::atexit(RestoreAtExit);
    at_exit_registered = true;
  }
  // Raw mode before anything is drawn, so no typed key is echoed.
  if (in_tty_ && ::tcsetattr(in_fd_, TCSANOW, &g.raw) == 0) g.raw_active = 1;
  started_ = true;
  WriteAll(kEnterScreen);
  g.screen_active = 1;
  painter_.Invalidate();
  Paint();
  return true;
}

void TerminalConsole::Stop(bool keep_screen) {
  if (!started_) return;
  started_ = false;
  RestoreTerminalNow();
  if (keep_screen) WriteAll(KeptScreenText(Screen()));
  RemoveHandlers();
  for (int* fd : {&g.wake_read, &g.wake_write}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  g.tty_fd = -1;
  g.owner = nullptr;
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
}

void TerminalConsole::Repaint() {
  ReadSize();
  small_notice_shown_ = false;
  painter_.Invalidate();
  Paint();
}

void TerminalConsole::Present() {
  if (!started_) return;
  if (g.resized != 0 || g.resumed != 0) {
    g.resized = 0;
    g.resumed = 0;
    Repaint();
    return;
  }
  if (!ever_painted_ || Screen().Version() != painted_version_) Paint();
}

void TerminalConsole::HandleSignals() {
  if (g.exit_signal != 0 && !exit_thrown_) {
    exit_thrown_ = true;
    EndProgram(128 + g.exit_signal, false, "kestra: interrupted");
  }
  if (g.resized != 0 || g.resumed != 0) {
    g.resized = 0;
    g.resumed = 0;
    Repaint();
  }
}

void TerminalConsole::EndOfInput() { EndProgram(1, false, "kestra: end of input; stopping."); }

void TerminalConsole::AfterOutput() {
  if (!started_) return;
  HandleSignals();
  if (Screen().Version() != painted_version_ && Clock::now() - last_paint_ >= kPaintInterval)
    Paint();
}

int TerminalConsole::NextByte() {
  std::vector<int> decoded;
  for (;;) {
    if (!keys_.empty()) {
      int key = keys_.front();
      keys_.pop_front();
      return key;
    }
    if (started_) HandleSignals();
    if (at_eof_) EndOfInput();
    Present();  // the terminal shows the model before the wait

    int timeout_ms = -1;
    if (decoder_.Pending()) {
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(escape_deadline_ - Clock::now());
      if (left.count() <= 0) {
        decoder_.Timeout(decoded);
        keys_.insert(keys_.end(), decoded.begin(), decoded.end());
        decoded.clear();
        continue;
      }
      timeout_ms = static_cast<int>(left.count()) + 1;
    }
    pollfd fds[2] = {{in_fd_, POLLIN, 0}, {g.wake_read, POLLIN, 0}};
    nfds_t nfds = g.wake_read >= 0 ? 2 : 1;
    int ready = ::poll(fds, nfds, timeout_ms);
    if (ready < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      at_eof_ = true;  // the input cannot be waited on: nothing more will come
      continue;
    }
    if (ready == 0) continue;  // the escape wait ran out; handled at the top
    if (nfds == 2 && (fds[1].revents & POLLIN) != 0) DrainWake();
    if (fds[0].revents == 0) continue;
    if ((fds[0].revents & POLLNVAL) != 0) {
      at_eof_ = true;
      continue;
    }
    // A terminal delivers a key's whole sequence at once; other input is
    // taken one byte at a time so that nothing beyond the keys used is
    // consumed from a shared input.
    unsigned char buf[64];
    size_t want = in_tty_ ? sizeof buf : 1;
    ssize_t n = ::read(in_fd_, buf, want);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) {
      // End of input, or an input that failed: an ESC held is still a key.
      decoder_.Timeout(decoded);
      at_eof_ = true;
    } else {
      for (ssize_t i = 0; i < n; ++i) decoder_.Feed(buf[i], decoded);
      // The rest of a sequence must follow within the escape wait of the
      // last byte that came.
      if (decoder_.Pending()) {
        escape_deadline_ = Clock::now() + std::chrono::milliseconds(KeyDecoder::kEscapeWaitMs);
      }
    }
    keys_.insert(keys_.end(), decoded.begin(), decoded.end());
    decoded.clear();
  }
}
