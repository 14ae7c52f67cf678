// The one place that names factors, their levels and the cells of a design.
// Factor k (1-based, within factors first) is named by its letter, 'A' for
// factor 1; a level is the factor's name and the level's number ("B2"); a
// cell is the labels of its levels joined by a separator ("A1 B2",
// "A1_B2"). Every report, document and dialog forms these names here.
//
// A design may name its factors, their levels and its score (DesignNames, a
// value the exercise carries and passes to what writes it): the functions
// that take a DesignNames give those names where they are set and the
// letters where they are not, so that a design without names reads as it
// always has.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The name of one factor and the labels of its levels, as a design gives
/// them; an empty name leaves the factor its letter and its levels' labels.
struct FactorNaming {
  std::string name;                 ///< "Cue"
  std::vector<std::string> levels;  ///< "valid", "neutral", "invalid": one per level
  /// The same in ASCII, for variable names (accents dropped, any other
  /// character outside ASCII a blank): "Gro e" for "Größe", "Cafe" for "Café".
  std::string ascii_name;
  std::vector<std::string> ascii_levels;
};

/// The names a design gives: per factor (factor k at factors[k - 1]; fewer
/// entries than factors leave the rest their letters), the score and its
/// unit, and a scenario of the study. Every text is NFC, printable, one line
/// (the design file's reader checks them).
struct DesignNames {
  std::vector<FactorNaming> factors;
  std::string score;        ///< "Reaction time", or empty
  std::string unit;         ///< "ms", or empty
  std::string scenario;     ///< a paragraph, or empty
  std::string ascii_score;  ///< the score's name in ASCII (as FactorNaming's)

  /// Whether nothing is named: the design reads as one without names.
  bool Empty() const;
  /// Whether factor k has a name of its own.
  bool Names(int k) const;
};

/// A design without names.
const DesignNames& NoNames();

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

/// The same with a design's names: factor k's name ("Cue", or its letter).
std::string FactorName(const DesignNames& names, int k);

/// Level `level` of factor k by its label ("valid", or "A2").
std::string LevelLabel(const DesignNames& names, int k, int level);

/// A cell by its level labels ("valid young", or "A1 B2").
std::string CellLabel(const DesignNames& names, const std::vector<int>& factors,
                      const std::vector<int>& levels, std::string_view separator);
std::string CellLabel(const DesignNames& names, int first_factor, const std::vector<int>& levels,
                      std::string_view separator);

/// The factors of fixed term t of a design of num_factors factors, in
/// letter order: bit k - 1 of t - 1 stands for factor k (term 1, the grand
/// mean, has none).
std::vector<int> FixedTermFactors(int num_factors, int t);

/// The factor names of a term joined by " x " ("Cue x Age"; "A x B"
/// without names).
std::string TermFactorNames(const DesignNames& names, const std::vector<int>& factors);

/// The score's name: the design's, or "score".
std::string ScoreName(const DesignNames& names);

/// The legend of the named factors of a design of `factors` factors with
/// level counts levels[1..factors], one line each: "A = Cue: 1 valid,
/// 2 neutral, 3 invalid"; and "Score: Reaction time (ms)" when the score is
/// named. No lines without names.
std::vector<std::string> NamesLegend(const DesignNames& names, int factors);

/// The ASCII form of factor k's name ("A" without a name), of its level
/// ("A2" without a name) and of the score's name ("score" without one).
std::string AsciiFactorName(const DesignNames& names, int k);
std::string AsciiLevelLabel(const DesignNames& names, int k, int level);
std::string AsciiScoreName(const DesignNames& names);

/// Why the data files of a design of levels.size() factors with those level
/// counts (the first `within` of them within subjects) could not take these
/// names: two columns of one name (the subject column, the score, a factor,
/// a within cell's labels joined by "_" in the wide layout; compared as they
/// are), as "[names]: factor B and factor A would both be the column ...";
/// empty when every column has its own name.
std::string RepeatedColumn(const DesignNames& names, const std::vector<int>& levels, int within);
