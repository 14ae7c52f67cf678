// The terminal's modes and the signals of the terminal backend: the state
// the signal handlers share, raw mode entered and restored, the alternate
// screen, the handlers for interrupts, crashes, Ctrl-Z, resume and resize,
// and the wake pipe through which a handler ends the key wait.
//
// One console at a time holds the terminal. The state is global because the
// handlers need it; nothing else in the program touches it.
#pragma once

#include <string>
#include <string_view>

/// Switches to the alternate screen and blanks it in black.
inline constexpr std::string_view kEnterScreen = "\x1b[?1049h\x1b[0;40m\x1b[2J\x1b[H";
/// Resets the colours, shows the cursor and leaves the alternate screen.
inline constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[?25h\x1b[?1049l";

/// Takes the terminal: opens the wake pipe, saves the modes of in_fd when it
/// is a terminal, installs the signal handlers (restoring the terminal at
/// process exit too) and enters raw mode. False, with a message and nothing
/// changed, when another console holds the terminal or the pipe cannot be
/// made.
bool TakeTerminal(int in_fd, int out_fd, std::string& error);
/// True while a console holds the terminal.
bool TerminalTaken();
/// True when the input is a terminal now in (or out of) raw mode.
bool InputIsTerminal();
/// Notes that the alternate screen is shown, so that a restore leaves it.
void NoteScreenEntered();
/// Leaves the alternate screen and restores the saved modes; safe in a
/// signal handler and when nothing is to be restored.
void RestoreTerminalNow();
/// Gives the terminal up after RestoreTerminalNow: removes the handlers and
/// closes the wake pipe. Safe to call more than once.
void ReleaseTerminal();

/// The end of the wake pipe that a key wait polls, or -1.
int WakeFd();
/// Empties the wake pipe after a wake.
void DrainWake();
/// The interrupt a handler noted and the program has not acted on (0: none).
int PendingExitSignal();
/// True (once) when a resize or a resume asks for a full repaint.
bool TakeRepaintRequest();
