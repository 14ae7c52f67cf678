// Pages of terms: the estimate editor and the term widths dialog both show
// the terms of the model ten to a page, under a title with the page number,
// and end a page with the same three prompt lines.
#pragma once

#include <string>

/// Terms on one page.
inline constexpr int kTermsPerPage = 10;

/// The terms first..last (1-based term numbers) of one page.
struct TermPage {
  int first = 1;
  int last = 1;
};

/// Pages needed for num_terms terms (at least one).
int TermPageCount(int num_terms);
/// The terms on page `page` of num_terms terms.
TermPage TermsOnPage(int page, int num_terms);
/// The page title: the title text, then "Page p of n".
std::string PageTitle(const std::string& title, int page, int pages);
/// The three prompt lines below a page, each ended: the green numbers, the
/// keys C, N and P, and Ctrl-Q.
void WriteTermPagePrompt();
