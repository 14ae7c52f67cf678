// Pages of ten terms: the page count and the terms of each page at the
// boundaries where a page fills up or a new one starts.
#include "screen/term_pages.h"

#include <gtest/gtest.h>

namespace {

TEST(TermPagesTest, TenTermsToAPage) {
  struct Case {
    int terms, pages, page, first, last;
  };
  const Case cases[] = {
      {2, 1, 1, 1, 2},     // u and S
      {10, 1, 1, 1, 10},   // one full page
      {11, 2, 2, 11, 11},  // the eleventh term opens page 2
      {20, 2, 2, 11, 20}, {21, 3, 3, 21, 21}, {64, 7, 7, 61, 64},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TermPageCount(c.terms), c.pages) << c.terms;
    const TermPage page = TermsOnPage(c.page, c.terms);
    EXPECT_EQ(page.first, c.first) << c.terms;
    EXPECT_EQ(page.last, c.last) << c.terms;
  }
  EXPECT_EQ(TermsOnPage(1, 20).last, 10);
  EXPECT_EQ(PageTitle("Widths:  ", 2, 3), "Widths:  Page 2 of 3");
}

}  // namespace
