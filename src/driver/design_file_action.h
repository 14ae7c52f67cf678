// The Teacher action that keeps the data set in the editor as a design file:
// the design, the option words, the decimals and every term's values, so
// that `kestra make --design FILE` makes the same data set again and
// `kestra --design FILE` opens it in Teacher mode.
#pragma once

/// Asks for the file's name and writes the design file, with the usual
/// question before a file is replaced (never appended to: a second copy
/// after the first would be no design file).
void SaveDesignFileAction();
