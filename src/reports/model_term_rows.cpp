/*
 * Copies each term's name and subscript into a row whose index equals its term number, so the
 * equation writers can index terms[0] and terms[1] directly.
 */
#include "reports/model_term_rows.h"

#include <utility>

std::vector<ModelTermRow> ComputeModelTermRows(const ModelState& model) {
  std::vector<ModelTermRow> rows;
  rows.reserve(static_cast<size_t>(model.NumTerms) + 1);
  for (int t = 0; t <= model.NumTerms; ++t) {
    ModelTermRow row;
    row.term = t;
    row.name = model.TermName[static_cast<size_t>(t)];
    row.subscript = model.TermSubscript[static_cast<size_t>(t)];
    rows.push_back(std::move(row));
  }
  return rows;
}
