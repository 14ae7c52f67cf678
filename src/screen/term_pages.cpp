/*
 * Turns 1-based page numbers into term ranges, and writes the page texts.
 */
#include "screen/term_pages.h"

#include <algorithm>

#include "platform/console.h"

// Subtracting one first keeps 10 terms on one page; 11 give 10 / 10 + 1 = 2.
int TermPageCount(int num_terms) { return std::max(num_terms - 1, 0) / kTermsPerPage + 1; }

// Page 3 of 25 terms is 21..25, cut short by the min.
TermPage TermsOnPage(int page, int num_terms) {
  return TermPage{(page - 1) * kTermsPerPage + 1, std::min(page * kTermsPerPage, num_terms)};
}

std::string PageTitle(const std::string& title, int page, int pages) {
  return title + "Page " + std::to_string(page) + " of " + std::to_string(pages);
}

void WriteTermPagePrompt() {
  Con().WriteLine("Type green number to change estimate(s) for corresponding source, or");
  Con().WriteLine("type C, N, or P to view Cell means, Next page, or Previous page, or");
  Con().WriteLine("type Ctrl-Q to proceed: ");
}
