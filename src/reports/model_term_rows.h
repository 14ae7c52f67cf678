// The model's terms as data: the score and every term of the model equation,
// each with its name and subscript, in the model's order. The plain model
// report and the LaTeX model equation (the report and the key) render these
// rows, each in its own form.
#pragma once

#include <string>
#include <vector>

#include "model/model_state.h"

/// One term of the model equation.
struct ModelTermRow {
  int term = 0;           ///< 0 for the score, 1 for the grand mean, else the term
  std::string name;       ///< "Y", "u", "A", "S(B)", ...
  std::string subscript;  ///< its subscripts, "ijk"; what the model holds for u
};

/// The score (term 0), then terms 1..NumTerms of model.
std::vector<ModelTermRow> ComputeModelTermRows(const ModelState& model);
