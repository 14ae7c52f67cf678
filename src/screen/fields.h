// Integer entry in a screen field, blanking a field, and the screen text of
// an error that halts the interactive program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/error.h"

/// Blanks w columns (at least one) at the 0-based position (x, y) and leaves
/// the cursor at its start.
void BlankField(int x, int y, int w);

/// Reads an integer at the cursor: each attempt writes the message, takes
/// keys with echo up to a blank or Enter (no key edits; control keys echo as
/// "?"; arrows and function keys are ignored), and converts them; a failure
/// shows " Illegal integer, try again." and the attempt is made again in the
/// same place. The accepted value is left written alone at the field start.
int16_t ReadIntField(std::string_view message);

/// ReadIntField that Escape abandons: nullopt when Escape is typed, with the
/// attempt blanked and the cursor at the field start.
std::optional<int16_t> ReadIntFieldOrEscape(std::string_view message);

/// The conversion ReadIntField uses: leading blanks and tabs, an optional
/// sign, decimal digits and nothing after them, in -32768..32767.
std::optional<int16_t> ParseInt16(std::string_view text);

/// Writes "Sorry!  Halting because " and the message on a line of its own:
/// when the cursor stands after text in its row, the line is ended first.
void WriteHaltMessage(std::string_view message);

/// The halt screen of an error whose message belongs on the screen
/// (exit_codes.h): for a bounded array asked beyond its bound its cause,
/// "HALTING! -- Structure too big" and its message, each a line; for any
/// other, WriteHaltMessage of its message.
void ShowHalt(const Error& error);
