// Names of a design (model/factor_names.h) as the variable names of R and
// SPSS, which take fewer characters than a name may hold: each name is made
// from its ASCII form (accents dropped by the design file's reader), every
// other character a separator, so that a data set opens in either program as
// it stands; the full names go where the program keeps labels.
#pragma once

#include <string>
#include <vector>

/// Syntactic, distinct R names for the texts, in order (as make.names and
/// make.unique would have them, but ASCII only): letters, digits, '.' and
/// '_', a run of other characters one '.', none at either end; an "X" before
/// a name that would not begin with a letter; a reserved word gets a '.'
/// after it; a name already taken gets ".2", ".3", ...
std::vector<std::string> RVariableNames(const std::vector<std::string>& texts);

/// Valid, distinct SPSS variable names for the texts, in order: letters,
/// digits and '_' (a run of other characters one '_', none at either end),
/// beginning with a letter ("V" put before one that would not), at most 64
/// bytes, never a reserved word (ALL, AND, BY, EQ, GE, GT, LE, LT, NE, NOT,
/// OR, TO, WITH; any case); a name already taken (in any case) gets "_2",
/// "_3", ... within the 64 bytes.
std::vector<std::string> SpssVariableNames(const std::vector<std::string>& texts);
