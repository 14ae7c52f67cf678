// The one place that names factors, their levels and the cells of a design.
// Factor k (1-based, within factors first) is named by its letter, 'A' for
// factor 1; a level is the factor's name and the level's number ("B2"); a
// cell is the labels of its levels joined by a separator ("A1 B2",
// "A1_B2"). Every report, document and dialog forms these names here, so
// that names a design may carry in place of the letters change them all at
// once; the letters stay the default.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The letter of factor k: 'A' for k = 1, 'B' for k = 2, ...
char FactorLetter(int k);

/// The factor whose letter is `letter` (FactorLetter's inverse): 1 for 'A'.
int FactorOfLetter(char letter);

/// The name of factor k as reports show it: its letter, as text.
std::string FactorName(int k);

/// The label of level `level` (1-based) of factor k: "A2".
std::string LevelLabel(int k, int level);

/// The label of a cell: the level labels of factors[h] at levels[h], in
/// order, with `separator` between them ("A1 B2" for " ").
std::string CellLabel(const std::vector<int>& factors, const std::vector<int>& levels,
                      std::string_view separator);

/// CellLabel of the consecutive factors first_factor, first_factor + 1, ...
/// at levels[0], levels[1], ...
std::string CellLabel(int first_factor, const std::vector<int>& levels, std::string_view separator);
