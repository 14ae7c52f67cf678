// Terminal modes and signals; see terminal_modes.h.
//
// The handlers do only what is safe in a handler: SIGINT, SIGTERM, SIGHUP
// and SIGQUIT note the signal and wake the key wait through a pipe; the
// console then ends the program at its next key read or output operation
// (exit code 128 + signal), so that the stack unwinds and open files are
// flushed and closed. A second such signal before the first was acted on (a
// computation that neither reads nor writes) restores the terminal at once
// and exits. Ctrl-Z gives the terminal back inside its handler, stops, and on
// resume takes it again and asks for a full repaint; a resize asks for a
// repaint. A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) restores the
// terminal and passes the signal on to the handler that was there before. A
// signal that was ignored when the program started (nohup, a background job)
// stays ignored.
#include "platform/terminal_modes.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/exit_codes.h"

namespace {

constexpr int kExitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kOtherSignals[] = {SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE};
constexpr int kMaxSignal = 65;

// State shared with the signal handlers. Plain data only: the handlers read
// it and call nothing but async-signal-safe functions.
struct SignalShared {
  bool taken = false;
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

void RawWrite(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t len = bytes.size();
  while (len > 0) {
    ssize_t n = ::write(fd, p, len);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += n;
    len -= static_cast<size_t>(n);
  }
}

void Wake() {
  if (g.wake_write >= 0) {
    char b = 1;
    [[maybe_unused]] ssize_t n = ::write(g.wake_write, &b, 1);
  }
}

// Takes the terminal again after a stop; safe in a signal handler.
void RetakeTerminalNow() {
  if (g.tty_fd >= 0 && ::tcsetattr(g.tty_fd, TCSANOW, &g.raw) == 0) g.raw_active = 1;
  RawWrite(g.out_fd, kEnterScreen);
  g.screen_active = 1;
}

void OnExitSignal(int sig) {
  int saved_errno = errno;
  if (g.exit_signal != 0) {
    // The program did not get to the first one: leave now.
    RestoreTerminalNow();
    RawWrite(2, "kestra: interrupted\n");
    ::_exit(kSignalStatusBase + sig);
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
  RestoreTerminalNow();
  ReleaseTerminal();
}

}  // namespace

bool TakeTerminal(int in_fd, int out_fd, std::string& error) {
  if (g.taken) {
    error = "kestra: the terminal is already in use by another console";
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
  g.out_fd = out_fd;
  g.tty_fd = -1;
  if (::isatty(in_fd) != 0 && ::tcgetattr(in_fd, &g.saved) == 0) {
    g.tty_fd = in_fd;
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
  g.taken = true;
  InstallHandlers();
  static bool at_exit_registered = false;
  if (!at_exit_registered) {
    std::atexit(RestoreAtExit);
    at_exit_registered = true;
  }
  // Raw mode before anything is drawn, so no typed key is echoed.
  if (g.tty_fd >= 0 && ::tcsetattr(g.tty_fd, TCSANOW, &g.raw) == 0) g.raw_active = 1;
  return true;
}

bool TerminalTaken() { return g.taken; }

bool InputIsTerminal() { return g.tty_fd >= 0; }

void NoteScreenEntered() { g.screen_active = 1; }

void RestoreTerminalNow() {
  if (g.screen_active != 0) {
    RawWrite(g.out_fd, kLeaveScreen);
    g.screen_active = 0;
  }
  if (g.raw_active != 0) {
    ::tcsetattr(g.tty_fd, TCSANOW, &g.saved);
    g.raw_active = 0;
  }
}

void ReleaseTerminal() {
  if (!g.taken) return;
  RemoveHandlers();
  for (int* fd : {&g.wake_read, &g.wake_write}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  g.tty_fd = -1;
  g.taken = false;
}

int WakeFd() { return g.wake_read; }

void DrainWake() {
  char buf[64];
  while (::read(g.wake_read, buf, sizeof buf) > 0) {
  }
}

int PendingExitSignal() { return g.exit_signal; }

bool TakeRepaintRequest() {
  if (g.resized == 0 && g.resumed == 0) return false;
  g.resized = 0;
  g.resumed = 0;
  return true;
}
