// The Teacher action that writes the data set for R, JASP, jamovi and SPSS:
// a short choice of format, a file name and the usual question before an
// existing file is replaced.
#pragma once

/// Asks for the format (Long CSV, Wide CSV, Spss file or R script) and the
/// file name, then writes the file. The R script is written with the long
/// CSV beside it, data-long.csv in the script's folder, which it reads.
void ExportDataAction();
