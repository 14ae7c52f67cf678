// The notepad: free-text lines the user types to label the files the program
// writes. The lines are kept for the whole run (never cleared) and written at
// the top of every later file that takes notes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/text_dest.h"

constexpr int kMaxNotes = 200;          ///< lines the notepad keeps
constexpr size_t kMaxNoteLength = 120;  ///< a stored line is cut to this length

struct NotepadState {
  std::array<std::string, kMaxNotes + 1> Notes;  ///< lines 1..NNotes
  int16_t NNotes = 0;
  char NoteChar = '*';        ///< opens every notepad line
  bool NoteOverflow = false;  ///< the "notepad full" warning has been shown
};

/// Start values of the session's notepad (TheSession().notepad,
/// units/session.h): an empty notepad, NoteChar "*", no overflow warning yet.
void InitNotepad();

/// Reads one notepad line from the keyboard into s: "*" for an empty line,
/// otherwise "* " and the text typed (Backspace edits it from its first
/// key on). ESC as the first key ends the entry
/// (false). Extended keys and control keys other than Enter and ESC are
/// ignored as a first key, so they never become part of the line.
bool AnotherLine(std::string& s);

/// Takes lines from the keyboard and adds them to the notepad (up to 200,
/// each cut to 120 characters; one warning per run when it is full).
void NewNotes();

/// Takes lines from the keyboard and writes each straight to tf, unstored.
void NewNotesOut(TextDest& tf);

/// Writes every notepad line to tf, each with a line end, then format_ch
/// with no line end unless it is character 0.
void WriteNotes(TextDest& tf, char format_ch);
