// The Teacher action that writes the data set for R, JASP, jamovi, SPSS,
// Moodle and LaTeX: the Teacher export's view of the format table
// (documents/document_formats.h), a file name and the usual question before
// an existing file is replaced.
#pragma once

/// Asks for the format (every row of the format table with an export key, in
/// the order of its question) and the file names, then writes the files. The
/// R script is written with the long CSV beside it, data-long.csv in the
/// script's folder, which it reads.
void ExportDataAction();
