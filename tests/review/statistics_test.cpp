// An independent check of the numbers in the saved reports. Whole sessions
// run on the scripted console and save their reports to a file; the file is
// parsed and every number in it is worked out again here from the raw scores
// alone, with none of the program's statistics or report code:
//
// - cell means are arithmetic means of the scores in each cell;
// - sums of squares come from the marginal totals of the balanced design by
//   inclusion-exclusion (below), in exact integer arithmetic;
// - the decomposition rows are effect estimates computed from cell means;
// - F ratios are exact fractions of those sums of squares, rounded at the
//   printed digit; the significance mark comes from an upper-tail probability
//   computed here with a continued fraction for the incomplete beta function.
//
// Sums of squares of a balanced design. Let br(X) be the sum over the cells
// of the factor set X of (cell total)^2 / (scores per cell). The sum of
// squares of a fixed effect of factor set T is
//     SS(T) = sum over U subset of T of (-1)^|T - U| br(U),
// and the subject term crossed with within set V (subjects nested in the
// groups G of all between factors) is
//     SS(V x S(G)) = sum over U subset of V of (-1)^|V - U| (br(U+G+S) - br(U+G)).
// Since every cell of X holds N / cells(X) scores, N br(X) = cells(X) times
// the sum of squared cell totals, an integer; so every SS is an integer over
// N, and every mean square and F ratio an exact fraction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "driver/kestra_main.h"
#include "output/temp_files.h"
#include "settings/environment.h"
#include "test_support.h"

using script_key::kCtrlQ;
using script_key::kEsc;
using test_files::ReadFile;
using test_files::TempDir;

namespace {

__extension__ typedef __int128 Int128;

// ---------------------------------------------------------------------------
// Numbers as the reports print them, from exact fractions.

Int128 Pow10(int n) {
  Int128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

std::string DigitsOf(Int128 v) {
  if (v == 0) return "0";
  std::string s;
  while (v > 0) {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  }
  return s;
}

/// num / den with `decimals` digits after the point, a half rounded away
/// from zero; den > 0.
std::string Fraction(Int128 num, Int128 den, int decimals) {
  const bool negative = num < 0;
  const Int128 scaled = (negative ? -num : num) * Pow10(decimals);
  Int128 q = scaled / den;
  if (2 * (scaled % den) >= den) ++q;
  std::string digits = DigitsOf(q);
  if (digits.size() < static_cast<size_t>(decimals) + 1)
    digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
  std::string text = (negative && q != 0) ? "-" : "";
  text += digits.substr(0, digits.size() - static_cast<size_t>(decimals));
  if (decimals > 0) text += "." + digits.substr(digits.size() - static_cast<size_t>(decimals));
  return text;
}

std::string Right(const std::string& s, size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string Left(const std::string& s, size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

/// A number that fills its field is set apart from the cell before it.
std::string Apart(const std::string& cell) { return cell.front() == ' ' ? cell : " " + cell; }

/// A printed decimal number in stored units (times 10^decimals).
int64_t StoredValue(const std::string& text, int decimals) {
  std::string digits;
  int after = -1;
  bool negative = false;
  for (char c : text) {
    if (c == '-') {
      negative = true;
    } else if (c == '.') {
      after = 0;
    } else if (c >= '0' && c <= '9') {
      digits += c;
      if (after >= 0) ++after;
    } else {
      ADD_FAILURE() << "not a number: " << text;
      return 0;
    }
  }
  EXPECT_EQ(after < 0 ? 0 : after, decimals) << text;
  const int64_t v = digits.empty() ? 0 : std::stoll(digits);
  return negative ? -v : v;
}

// ---------------------------------------------------------------------------
// Upper tail of the F distribution: Q(F; d1, d2) = I_x(d2/2, d1/2) with
// x = d2 / (d2 + d1 F), the regularized incomplete beta function evaluated by
// its continued fraction (modified Lentz), with the symmetry
// I_x(a, b) = 1 - I_(1-x)(b, a) where the fraction converges slowly.

double BetaFraction(double a, double b, double x) {
  const double tiny = 1e-300;
  double c = 1.0;
  double d = 1.0 - (a + b) * x / (a + 1.0);
  if (std::fabs(d) < tiny) d = tiny;
  d = 1.0 / d;
  double h = d;
  for (int m = 1; m <= 10000; ++m) {
    const double m2 = 2.0 * m;
    double num = m * (b - m) * x / ((a + m2 - 1.0) * (a + m2));
    d = 1.0 + num * d;
    if (std::fabs(d) < tiny) d = tiny;
    c = 1.0 + num / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1.0 / d;
    h *= d * c;
    num = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1.0));
    d = 1.0 + num * d;
    if (std::fabs(d) < tiny) d = tiny;
    c = 1.0 + num / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1.0 / d;
    const double step = d * c;
    h *= step;
    if (std::fabs(step - 1.0) < 1e-15) break;
  }
  return h;
}

double RegularizedBeta(double a, double b, double x) {
  if (x <= 0.0) return 0.0;
  if (x >= 1.0) return 1.0;
  const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                a * std::log(x) + b * std::log1p(-x));
  if (x < (a + 1.0) / (a + b + 2.0)) return front * BetaFraction(a, b, x) / a;
  return 1.0 - front * BetaFraction(b, a, 1.0 - x) / b;
}

double UpperTailF(double f, int64_t d1, int64_t d2) {
  if (!(f > 0.0) || d1 <= 0 || d2 <= 0) return 1.0;
  const double x =
      static_cast<double>(d2) / (static_cast<double>(d2) + static_cast<double>(d1) * f);
  return RegularizedBeta(static_cast<double>(d2) / 2.0, static_cast<double>(d1) / 2.0, x);
}

TEST(ReviewUpperTailF, PublishedValues) {
  struct Case {
    double f;
    int d1, d2;
    double p;
  };
  // Values of the F distribution computed with published tables and software.
  const Case cases[] = {
      {1.0, 1, 1, 0.5},         {3.0, 2, 2, 0.25},        {7.0, 1, 3, 0.0772747},
      {4.96, 1, 10, 0.0500881}, {3.49, 3, 12, 0.0500109}, {10.0, 5, 9, 0.00179210},
      {2.5, 3, 5, 0.173928},    {0.5, 6, 8, 0.793047},    {999.999, 2, 4, 3.98e-6}};
  for (const Case& c : cases) {
    EXPECT_NEAR(UpperTailF(c.f, c.d1, c.d2), c.p, c.p * 2e-3) << c.f << " " << c.d1 << " " << c.d2;
  }
}

// ---------------------------------------------------------------------------
// The design and the statistics of its scores.

struct Design {
  int W = 0, B = 0, S = 3;
  std::vector<int> levels;  // factor 1..F at index 0..F-1, within factors first
  int F() const { return W + B; }
};

int WithinCells(const Design& d) {
  int c = 1;
  for (int k = 0; k < d.W; ++k) c *= d.levels[static_cast<size_t>(k)];
  return c;
}

std::string FactorLetters(unsigned mask) {
  std::string s;
  for (int k = 0; mask >> k; ++k)
    if (mask >> k & 1u) s += static_cast<char>('A' + k);
  return s;
}

std::string SubscriptLetters(unsigned mask) {
  std::string s;
  for (int k = 0; mask >> k; ++k)
    if (mask >> k & 1u) s += static_cast<char>('i' + k);
  return s;
}

struct Term {
  std::string name, subscript;
  bool subject = false;
  unsigned mask = 0;  ///< the factor set (for a subject term: its within factors)
  int64_t df = 0;
  Int128 nss = 0;  ///< N times the sum of squares
  int error = 0;   ///< error term (index into the term list) of a fixed term
};

class Stats {
 public:
  Stats(const Design& d, std::vector<int64_t> scores) : d_(d), y_(std::move(scores)) {
    within_cells_ = 1;
    for (int k = 0; k < d.W; ++k) within_cells_ *= d.levels[static_cast<size_t>(k)];
    groups_ = 1;
    for (int k = d.W; k < d.F(); ++k) groups_ *= d.levels[static_cast<size_t>(k)];
    n_ = groups_ * d.S * within_cells_;
    // Observation order: within cell fastest (first within factor fastest),
    // then the subject of the group, then the group (first between factor
    // fastest).
    for (int obs = 0; obs < n_; ++obs) {
      std::vector<int> lv(static_cast<size_t>(d.F()));
      int w = obs % within_cells_;
      for (int k = 0; k < d.W; ++k) {
        lv[static_cast<size_t>(k)] = w % d.levels[static_cast<size_t>(k)] + 1;
        w /= d.levels[static_cast<size_t>(k)];
      }
      int g = obs / (within_cells_ * d.S);
      for (int k = d.W; k < d.F(); ++k) {
        lv[static_cast<size_t>(k)] = g % d.levels[static_cast<size_t>(k)] + 1;
        g /= d.levels[static_cast<size_t>(k)];
      }
      level_.push_back(lv);
    }
    BuildTerms();
  }

  int N() const { return n_; }
  const std::vector<Term>& Terms() const { return terms_; }
  int Level(int obs, int k) const {
    return level_[static_cast<size_t>(obs)][static_cast<size_t>(k)];
  }
  int64_t Score(int obs) const { return y_[static_cast<size_t>(obs)]; }
  int64_t SumOfSquares() const {
    int64_t s = 0;
    for (int64_t v : y_) s += v * v;
    return s;
  }
  int64_t Sum() const {
    int64_t s = 0;
    for (int64_t v : y_) s += v;
    return s;
  }

  /// The cell of obs in factor set mask (plus the subject when asked).
  std::vector<int> CellOf(int obs, unsigned mask, bool subject) const {
    std::vector<int> key;
    for (int k = 0; k < d_.F(); ++k)
      if (mask >> k & 1u) key.push_back(Level(obs, k));
    if (subject) key.push_back(obs / within_cells_);
    return key;
  }

  /// Totals and counts of the cells of a factor set.
  std::map<std::vector<int>, std::pair<int64_t, int64_t>> Cells(unsigned mask, bool subject) const {
    std::map<std::vector<int>, std::pair<int64_t, int64_t>> cells;
    for (int obs = 0; obs < n_; ++obs) {
      auto& c = cells[CellOf(obs, mask, subject)];
      c.first += Score(obs);
      c.second += 1;
    }
    return cells;
  }

  /// Effect estimate of term t at observation obs: the cell mean of the term
  /// minus the effects of every term it contains.
  double Effect(size_t t, int obs) const { return effects_[t][static_cast<size_t>(obs)]; }

 private:
  Int128 NBracket(unsigned mask, bool subject) const {
    const auto cells = Cells(mask, subject);
    Int128 sum = 0;
    for (const auto& [key, c] : cells) {
      EXPECT_EQ(c.second * static_cast<int64_t>(cells.size()), n_) << "unbalanced cells";
      sum += static_cast<Int128>(c.first) * c.first;
    }
    return sum * static_cast<Int128>(cells.size());
  }

  void BuildTerms() {
    const unsigned fixed = 1u << d_.F();
    const unsigned within_sets = 1u << d_.W;
    const unsigned between = (fixed - 1) & ~(within_sets - 1);
    std::string s_name = "S";
    if (d_.B > 0) s_name = "S(" + FactorLetters(between) + ")";
    const std::string s_sub = SubscriptLetters(between) + static_cast<char>('i' + d_.F());
    for (unsigned m = 0; m < fixed; ++m) {
      Term t;
      t.name = m == 0 ? "u" : FactorLetters(m);
      t.subscript = SubscriptLetters(m);
      t.mask = m;
      t.df = 1;
      for (int k = 0; k < d_.F(); ++k)
        if (m >> k & 1u) t.df *= d_.levels[static_cast<size_t>(k)] - 1;
      for (unsigned u = m;; u = (u - 1) & m) {
        const int sign = __builtin_popcount(m ^ u) % 2 ? -1 : 1;
        t.nss += sign * NBracket(u, false);
        if (u == 0) break;
      }
      t.error = static_cast<int>(fixed + (m & (within_sets - 1)));
      terms_.push_back(t);
    }
    for (unsigned v = 0; v < within_sets; ++v) {
      Term t;
      t.name = FactorLetters(v) + s_name;
      t.subscript = SubscriptLetters(v) + s_sub;
      t.subject = true;
      t.mask = v;
      t.df = static_cast<int64_t>(d_.S - 1) * groups_;
      for (int k = 0; k < d_.W; ++k)
        if (v >> k & 1u) t.df *= d_.levels[static_cast<size_t>(k)] - 1;
      for (unsigned u = v;; u = (u - 1) & v) {
        const int sign = __builtin_popcount(v ^ u) % 2 ? -1 : 1;
        t.nss += sign * (NBracket(u | between, true) - NBracket(u | between, false));
        if (u == 0) break;
      }
      terms_.push_back(t);
    }
    // Effects, in term order: every term a term contains comes before it.
    for (size_t t = 0; t < terms_.size(); ++t) {
      const Term& term = terms_[t];
      const unsigned set = term.subject ? (term.mask | between) : term.mask;
      const auto cells = Cells(set, term.subject);
      std::vector<double> e(static_cast<size_t>(n_));
      for (int obs = 0; obs < n_; ++obs) {
        const auto& c = cells.at(CellOf(obs, set, term.subject));
        double v = static_cast<double>(c.first) / static_cast<double>(c.second);
        for (size_t s = 0; s < t; ++s) {
          const Term& sub = terms_[s];
          const bool contained =
              sub.subject ? (term.subject && (sub.mask & ~term.mask) == 0) : (sub.mask & ~set) == 0;
          if (contained) v -= effects_[s][static_cast<size_t>(obs)];
        }
        e[static_cast<size_t>(obs)] = v;
      }
      effects_.push_back(e);
    }
  }

  Design d_;
  std::vector<int64_t> y_;
  int within_cells_ = 1, groups_ = 1, n_ = 0;
  std::vector<std::vector<int>> level_;
  std::vector<Term> terms_;
  std::vector<std::vector<double>> effects_;
};

// ---------------------------------------------------------------------------
// The reports as they should read, from the scores alone.

struct Format {
  int decimals = 0;  ///< DecimalPlaces
  bool corrected = false;
  bool latex = false;
};

std::vector<std::string> ExpectedFactorList(const Design& d) {
  std::vector<std::string> lines = {"Design:"};
  for (int k = 0; k < d.F(); ++k) {
    lines.push_back(std::string("  Factor ") + static_cast<char>('A' + k) + ":" +
                    Right(std::to_string(d.levels[static_cast<size_t>(k)]), 3) + " levels, " +
                    (k < d.W ? "Within-Ss." : "Between-Ss."));
  }
  lines.push_back("  " + Right(std::to_string(d.S), 4) + " Subjects per group.");
  return lines;
}

std::vector<std::string> ExpectedCellMeans(const Design& d, const Stats& st, int p) {
  const Int128 divisor = Pow10(p);
  std::vector<std::string> lines = {"Cell:        Mean:"};
  lines.push_back("u" + Right(Fraction(st.Sum(), st.N() * divisor, p), 16));
  for (unsigned m = 1; m < (1u << d.F()); ++m) {
    // The map orders the cells by their levels, first factor slowest.
    for (const auto& [key, c] : st.Cells(m, false)) {
      std::string label;
      size_t h = 0;
      for (int k = 0; k < d.F(); ++k) {
        if (!(m >> k & 1u)) continue;
        label += static_cast<char>('A' + k) + std::to_string(key[h++]) + " ";
      }
      lines.push_back(label + Right(Fraction(c.first, c.second * divisor, p), 17 - label.size()));
    }
  }
  return lines;
}

std::vector<std::string> ExpectedRawData(const Design& d, const Stats& st, int p) {
  std::vector<std::string> lines;
  const int within_cells = WithinCells(d);
  const int gap = d.W > 0 ? std::max(1, 4 - 2 * (d.W - p)) : 4;
  // The cell labels of the first subject; a label with two-digit levels
  // widens every field to itself and a blank where it would have none.
  std::vector<std::string> labels;
  for (int c = 0; c < within_cells; ++c) {
    std::string label;
    for (int k = 0; k < d.W; ++k)
      label += static_cast<char>('A' + k) + std::to_string(st.Level(c, k));
    labels.push_back(label);
  }
  size_t field = static_cast<size_t>(2 * d.W + gap);
  if (d.W > 0) {
    for (const auto& label : labels) field = std::max(field, label.size() + 1);
  }
  int obs = 0;
  const int groups = st.N() / (d.S * within_cells);
  for (int g = 0; g < groups; ++g) {
    if (g > 0) lines.push_back("");
    if (d.B > 0) {
      std::string label = "Group ";
      for (int k = d.W; k < d.F(); ++k)
        label += static_cast<char>('A' + k) + std::to_string(st.Level(obs, k));
      lines.push_back(label + ":");
    }
    if (d.W > 0) {
      std::string header(8, ' ');
      for (int c = 0; c < within_cells; ++c) header += Right(labels[static_cast<size_t>(c)], field);
      lines.push_back(header);
    }
    for (int s = 1; s <= d.S; ++s) {
      std::string line = "Sub " + Right(std::to_string(s), 2) + ": ";
      for (int c = 0; c < within_cells; ++c, ++obs) {
        const std::string value = Right(
            p == 0 ? std::to_string(st.Score(obs)) : Fraction(st.Score(obs), Pow10(p), p), field);
        line += c > 0 ? Apart(value) : value;
      }
      lines.push_back(line);
    }
  }
  return lines;
}

std::string FText(const Stats& st, const Term& t, int decimals, double* p) {
  const Term& e = st.Terms()[static_cast<size_t>(t.error)];
  if (e.nss == 0 || e.df == 0) {
    *p = e.df > 0 ? UpperTailF(999.999, t.df, e.df) : 1.0;
    return Fraction(999999, 1000, decimals);
  }
  *p = UpperTailF(static_cast<double>(t.nss) * static_cast<double>(e.df) /
                      (static_cast<double>(t.df) * static_cast<double>(e.nss)),
                  t.df, e.df);
  return Fraction(t.nss * e.df, static_cast<Int128>(t.df) * e.nss, decimals);
}

std::string Mark(double p) {
  // A probability this close to a threshold could fall either way in the
  // last digits of any series; the designs below stay clear of it.
  EXPECT_GT(std::fabs(p - 0.05), 1e-9);
  EXPECT_GT(std::fabs(p - 0.01), 1e-9);
  return p > 0.05 ? "   " : p > 0.01 ? "*  " : "** ";
}

std::vector<std::string> ExpectedAnova(const Stats& st, const Format& f) {
  const int decimals = 2 * f.decimals + 1;
  const Int128 ss_divisor = Pow10(2 * f.decimals);
  const size_t w = f.latex ? 11 : (decimals > 8 ? static_cast<size_t>(decimals) + 3 : 11);
  const Int128 n = st.N();
  std::vector<std::string> lines;
  if (f.latex) {
    lines = {"ANOVA TABLE:", "\\startanovatable"};
  } else {
    lines = {"ANOVA Table:", "Source        df       SS         MS        F     ET"};
  }
  for (const Term& t : st.Terms()) {
    if (f.corrected && t.name == "u") continue;
    const std::string ss = Right(Fraction(t.nss, n * ss_divisor, decimals), w);
    const std::string ms =
        t.df > 0 ? Right(Fraction(t.nss, n * t.df * ss_divisor, decimals), w) : std::string(w, ' ');
    std::string line;
    if (f.latex) {
      line = Left(t.name == "u" ? "$\\mu$" : t.name, 12) + " &" + Right(std::to_string(t.df), 4) +
             " &" + ss + " &" + ms + " &";
      if (t.subject) {
        line += " & \\\\";
      } else {
        double p = 1.0;
        const std::string ftext = Right(FText(st, t, 3, &p), 10);
        line += ftext + Mark(p) + "  &  " + st.Terms()[static_cast<size_t>(t.error)].name + " \\\\";
      }
    } else {
      line = Left(t.name, 12) + Right(std::to_string(t.df), 4) + Apart(ss) +
             (t.df > 0 ? Apart(ms) : ms);
      if (!t.subject) {
        double p = 1.0;
        const std::string ftext = Right(FText(st, t, 2, &p), 8);
        line += Apart(ftext) + Mark(p) + " " + st.Terms()[static_cast<size_t>(t.error)].name;
      }
    }
    lines.push_back(line);
  }
  int64_t df = st.N();
  Int128 nss = n * st.SumOfSquares();
  if (f.corrected) {
    df -= 1;
    nss -= static_cast<Int128>(st.Sum()) * st.Sum();
  }
  const std::string ss = Right(Fraction(nss, n * ss_divisor, decimals), w);
  if (f.latex) {
    lines.push_back("\\hline");
    lines.push_back(Left("Total", 12) + " &" + Right(std::to_string(df), 4) + " &" + ss +
                    " & & &  \\\\");
    lines.push_back("\\stopanovatable");
  } else {
    lines.push_back(Left("TOTAL", 12) + Right(std::to_string(df), 4) + Apart(ss));
  }
  return lines;
}

// ---------------------------------------------------------------------------
// Reading the saved file.

std::vector<std::string> FileLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "last line has no CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
    }
    if (text[i] == '\r') {
      EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at " << i;
    }
  }
  return lines;
}

size_t Find(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i] == line) return i;
  return std::string::npos;
}

std::vector<std::string> Slice(const std::vector<std::string>& lines, size_t from, size_t count) {
  if (from > lines.size()) return {};
  count = std::min(count, lines.size() - from);
  return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(from),
                                  lines.begin() + static_cast<std::ptrdiff_t>(from + count));
}

std::vector<std::string> Tokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> tokens;
  std::string t;
  while (in >> t) tokens.push_back(t);
  return tokens;
}

/// Splits a sign written against its value ("+17", which a field too narrow
/// for the value gives) from the value.
std::vector<std::string> SignedTokens(const std::vector<std::string>& tokens) {
  std::vector<std::string> out;
  for (const std::string& t : tokens) {
    if (t.size() > 1 && (t[0] == '+' || t[0] == '-')) {
      out.push_back(t.substr(0, 1));
      out.push_back(t.substr(1));
    } else {
      out.push_back(t);
    }
  }
  return out;
}

/// The scores of the raw data listing, in the order written.
std::vector<int64_t> RawScores(const std::vector<std::string>& raw, int decimals) {
  std::vector<int64_t> scores;
  for (const std::string& line : raw) {
    if (line.rfind("Sub ", 0) != 0) continue;
    const auto tokens = Tokens(line.substr(8));
    for (const std::string& t : tokens) scores.push_back(StoredValue(t, decimals));
  }
  return scores;
}

/// Checks the decomposition rows (plain or LaTeX) starting after the title
/// against the effects worked out from the scores; returns the line after
/// the last row.
size_t CheckDecomposition(const std::vector<std::string>& lines, size_t first, const Stats& st,
                          const Format& f) {
  size_t i = first;
  const size_t terms = st.Terms().size();
  for (int obs = 0; obs < st.N(); ++obs) {
    std::vector<int64_t> values;  // the score, then every component
    if (f.latex) {
      if (i >= lines.size()) break;
      std::string line = lines[i++];
      EXPECT_GE(line.size(), 3u);
      EXPECT_EQ(line.substr(line.size() - 3), " \\\\") << line;
      line = line.substr(0, line.size() - 3);
      std::vector<std::string> cells;
      size_t start = 0;
      for (size_t amp = line.find('&');; amp = line.find('&', start)) {
        cells.push_back(
            line.substr(start, amp == std::string::npos ? std::string::npos : amp - start));
        if (amp == std::string::npos) break;
        start = amp + 1;
      }
      EXPECT_EQ(cells.size(), terms + 2) << line;
      if (cells.size() != terms + 2) continue;
      EXPECT_EQ(cells[1], " = ") << line;
      values.push_back(StoredValue(Tokens(cells[0]).at(0), f.decimals));
      values.push_back(StoredValue(Tokens(cells[2]).at(0), f.decimals));
      for (size_t c = 3; c < cells.size(); ++c) {
        const auto tok = SignedTokens(Tokens(cells[c]));
        EXPECT_EQ(tok.size(), 2u) << line;
        if (tok.size() != 2) continue;
        const int64_t v = StoredValue(tok[1], f.decimals);
        values.push_back(tok[0] == "-" ? -v : v);
      }
    } else {
      // A row and its continuation lines, which begin with blanks and a sign.
      // A grand mean too wide for its field is written against the "=".
      std::string row = lines[i++];
      const size_t eq = row.find(" =");
      if (eq != std::string::npos) row.insert(eq + 2, " ");
      std::vector<std::string> tok = Tokens(row);
      const auto continues = [&](size_t k) {
        const std::string& l = lines[k];
        const size_t c = l.find_first_not_of(' ');
        return c > 0 && c != std::string::npos && (l[c] == '+' || l[c] == '-') &&
               l.find('=') == std::string::npos;
      };
      while (i < lines.size() && continues(i)) {
        for (const std::string& t : Tokens(lines[i++])) tok.push_back(t);
      }
      EXPECT_GE(tok.size(), 3u);
      if (tok.size() < 3) continue;
      EXPECT_EQ(tok[1], "=");
      values.push_back(StoredValue(tok[0], f.decimals));
      values.push_back(StoredValue(tok[2], f.decimals));
      const std::vector<std::string> head(tok.begin(), tok.begin() + 3);
      tok = SignedTokens(std::vector<std::string>(tok.begin() + 3, tok.end()));
      tok.insert(tok.begin(), head.begin(), head.end());
      for (size_t c = 3; c + 1 < tok.size(); c += 2) {
        const int64_t v = StoredValue(tok[c + 1], f.decimals);
        EXPECT_TRUE(tok[c] == "+" || tok[c] == "-") << tok[c];
        values.push_back(tok[c] == "-" ? -v : v);
      }
    }
    EXPECT_EQ(values.size(), terms + 1) << "observation " << obs + 1;
    if (values.size() != terms + 1) continue;
    EXPECT_EQ(values[0], st.Score(obs)) << "observation " << obs + 1;
    for (size_t t = 0; t < terms; ++t) {
      EXPECT_NEAR(static_cast<double>(values[t + 1]), st.Effect(t, obs), 1e-6)
          << st.Terms()[t].name << " at observation " << obs + 1;
    }
  }
  return i;
}

/// The term names of the plain model, in the order written, with the score
/// and the grand mean first; and their subscripts.
void CheckModel(const std::vector<std::string>& lines, size_t first, size_t end, const Stats& st,
                const std::string& score_sub) {
  std::vector<std::string> names, subs;
  for (size_t i = first; i < end; i += 3) {
    // A piece is a names line over a subscripts line of the same length,
    // and fits in 79 columns.
    EXPECT_EQ(lines[i].size(), lines[i + 1].size()) << lines[i];
    EXPECT_LE(lines[i].size(), 79u) << lines[i];
    for (const std::string& t : Tokens(lines[i]))
      if (t != "=" && t != "+") names.push_back(t);
    for (const std::string& t : Tokens(lines[i + 1])) subs.push_back(t);
    if (i + 2 < end) {
      EXPECT_EQ(lines[i + 2], "");
    }
  }
  std::vector<std::string> want_names = {"Y"}, want_subs = {score_sub};
  for (const Term& t : st.Terms()) {
    want_names.push_back(t.name);
    if (!t.subscript.empty()) want_subs.push_back(t.subscript);
  }
  EXPECT_EQ(names, want_names);
  EXPECT_EQ(subs, want_subs);
}

/// Each plain estimation equation: the term, Y with its mean pattern, and
/// every earlier term whose subscript letters all belong to the term.
void CheckEstimationEquations(const std::vector<std::string>& lines, size_t first, size_t end,
                              const Stats& st, const std::string& score_sub) {
  struct Eq {
    std::vector<std::string> names, subs;
  };
  std::vector<Eq> eqs;
  for (size_t i = first; i < end; i += 3) {
    EXPECT_EQ(lines[i], " ");
    ASSERT_LT(i + 2, end) << "an equation without its two lines";
    EXPECT_EQ(lines[i + 1].size(), lines[i + 2].size()) << lines[i + 1];
    EXPECT_LE(lines[i + 1].size(), 79u) << lines[i + 1];
    const bool continued = !lines[i + 1].empty() && lines[i + 1][0] == ' ';
    if (!continued) eqs.emplace_back();
    if (eqs.empty()) break;
    for (const std::string& t : Tokens(lines[i + 1]))
      if (t != "=" && t != "-") eqs.back().names.push_back(t);
    for (const std::string& t : Tokens(lines[i + 2])) eqs.back().subs.push_back(t);
  }
  ASSERT_EQ(eqs.size(), st.Terms().size());
  for (size_t k = 0; k < eqs.size(); ++k) {
    const Term& term = st.Terms()[k];
    std::string pattern(score_sub.size(), '.');
    for (char c : term.subscript) pattern[static_cast<size_t>(c - 'i')] = c;
    Eq want;
    want.names = {term.name, "Y"};
    if (!term.subscript.empty()) want.subs.push_back(term.subscript);
    want.subs.push_back(pattern);
    for (size_t j = 0; j < k; ++j) {
      const Term& sub = st.Terms()[j];
      if (sub.subscript.find_first_not_of(term.subscript) != std::string::npos) continue;
      want.names.push_back(sub.name);
      if (!sub.subscript.empty()) want.subs.push_back(sub.subscript);
    }
    EXPECT_EQ(eqs[k].names, want.names) << term.name;
    EXPECT_EQ(eqs[k].subs, want.subs) << term.name;
  }
}

std::string WithoutParentheses(const std::string& name) {
  std::string s;
  for (char c : name)
    if (c != '(' && c != ')') s += c;
  return s;
}

std::vector<std::string> ExpectedLatexModel(const Stats& st, const std::string& score_sub) {
  std::string line = "$ \\Y{" + score_sub + "} = \\mu";
  for (const Term& t : st.Terms())
    if (t.name != "u") line += " + \\" + WithoutParentheses(t.name) + "{" + t.subscript + "}";
  return {"Model:", line + " $"};
}

std::vector<std::string> ExpectedLatexEquations(const Stats& st, const std::string& score_sub) {
  const auto hat = [](const Term& t) {
    return "\\h" + (t.name == "u" ? std::string("U") : WithoutParentheses(t.name)) +
           (t.subscript.empty() ? "" : "{" + t.subscript + "}");
  };
  std::vector<std::string> lines = {"Estimation Equations:", "\\begin{eqnarray*}"};
  const auto& terms = st.Terms();
  for (size_t k = 0; k < terms.size(); ++k) {
    std::string pattern(score_sub.size(), '.');
    for (char c : terms[k].subscript) pattern[static_cast<size_t>(c - 'i')] = c;
    std::string line = hat(terms[k]) + " &=& \\Y{" + pattern + "}";
    for (size_t j = 0; j < k; ++j)
      if (terms[j].subscript.find_first_not_of(terms[k].subscript) == std::string::npos)
        line += " - " + hat(terms[j]);
    if (k + 1 < terms.size()) line += " \\\\";
    lines.push_back(line);
  }
  lines.push_back("\\end{eqnarray*}");
  return lines;
}

/// The effect codes of observation obs, column by column: the grand mean's
/// 1; for each main effect of a factor with L levels, column c is +1 at
/// level c and -1 at level L; an interaction's columns are products of its
/// factors' columns, the first factor's column changing slowest; a subject
/// column (group g, subject s < S) is +1 for that subject and -1 for subject
/// S of the group; a subject crossing takes the within column slowest.
std::vector<int> EffectCodes(const Design& d, const Stats& st, int obs) {
  const int within_cells = WithinCells(d);
  const int subject = obs / within_cells;  // counted over all groups
  const int groups = st.N() / (within_cells * d.S);
  // The columns of a factor set, first factor slowest.
  const auto columns = [&](unsigned mask) {
    std::vector<int> codes = {1};
    for (int k = 0; k < d.F(); ++k) {
      if (!(mask >> k & 1u)) continue;
      const int levels = d.levels[static_cast<size_t>(k)];
      const int at = st.Level(obs, k);
      std::vector<int> next;
      for (int code : codes)
        for (int c = 1; c < levels; ++c)
          next.push_back(code * (at == c ? 1 : at == levels ? -1 : 0));
      codes = next;
    }
    return codes;
  };
  std::vector<int> row;
  for (unsigned m = 0; m < (1u << d.F()); ++m)
    for (int c : columns(m)) row.push_back(c);
  std::vector<int> subjects;
  for (int g = 0; g < groups; ++g) {
    for (int s = 0; s + 1 < d.S; ++s) {
      subjects.push_back(subject == g * d.S + s ? 1 : subject == g * d.S + d.S - 1 ? -1 : 0);
    }
  }
  for (unsigned v = 0; v < (1u << d.W); ++v)
    for (int c : columns(v))
      for (int sc : subjects) row.push_back(c * sc);
  return row;
}

/// Checks the effect-codes rows from line first; returns the line after them.
size_t CheckEffectCodes(const std::vector<std::string>& lines, size_t first, const Design& d,
                        const Stats& st, int decimals) {
  size_t i = first;
  for (int obs = 0; obs < st.N() && i < lines.size(); ++obs) {
    std::vector<std::string> tok = Tokens(lines[i++]);
    while (i < lines.size() && lines[i].find('=') == std::string::npos && !lines[i].empty() &&
           lines[i][0] == ' ') {
      for (const std::string& t : Tokens(lines[i++])) tok.push_back(t);
    }
    EXPECT_GE(tok.size(), 3u) << lines[i - 1];
    if (tok.size() < 3) continue;
    EXPECT_EQ(StoredValue(tok[0], decimals), st.Score(obs));
    EXPECT_EQ(tok[1], "=");
    std::vector<int> codes;
    for (size_t c = 2; c < tok.size(); ++c) codes.push_back(std::stoi(tok[c]));
    EXPECT_EQ(codes, EffectCodes(d, st, obs)) << "observation " << obs + 1;
  }
  return i;
}

// ---------------------------------------------------------------------------
// Sessions.

/// The keys of the estimate editor: every fixed parameter typed (the grand
/// mean, then small multiples of scale), every subject term of more than one
/// parameter drawn with the given Maximum, a single subject parameter typed.
/// Terms are taken in order, ten to a page.
std::string EditorKeys(const Design& d, int grand, int scale, int maximum) {
  const int fixed = 1 << d.F();
  int groups = 1;
  for (int k = d.W; k < d.F(); ++k) groups *= d.levels[static_cast<size_t>(k)];
  std::string keys;
  const int terms = fixed + (1 << d.W);
  for (int t = 0; t < terms; ++t) {
    if (t > 0 && t % 10 == 0) keys += "n";
    const unsigned mask = static_cast<unsigned>(t < fixed ? t : t - fixed);
    int64_t df = t < fixed ? 1 : static_cast<int64_t>(d.S - 1) * groups;
    for (int k = 0; k < d.F(); ++k)
      if (mask >> k & 1u) df *= d.levels[static_cast<size_t>(k)] - 1;
    if (df == 0) continue;
    keys += std::to_string(t % 10);
    if (t >= fixed && df > 1) {
      keys += std::to_string(maximum) + "\r";
      continue;
    }
    for (int64_t j = 0; j < df; ++j) {
      const int64_t v = t == 0 ? grand : scale * ((t * 7 + j * 5) % 11 - 5);
      keys += std::to_string(v) + "\r";
    }
  }
  return keys;
}

std::string DesignKeys(const Design& d) {
  std::string keys = "w" + std::to_string(d.W) + "\rb" + std::to_string(d.B) + "\rs" +
                     std::to_string(d.S) + "\r" + kCtrlQ;
  for (int k = 0; k < d.F(); ++k)
    keys += std::string(1, static_cast<char>('a' + k)) +
            std::to_string(d.levels[static_cast<size_t>(k)]) + "\r";
  return keys + kCtrlQ;
}

std::string ScoreSubscript(const Design& d) {
  std::string s;
  for (int k = 0; k <= d.F(); ++k) s += static_cast<char>('i' + k);
  return s;
}

class ReviewStatisticsTest : public ConsoleTest {
 protected:
  RunResult Session(const std::string& keys, std::array<int, 3> seeds, const char* env) {
    Keys(keys);
    Env = EnvironmentSettings{};
    Env.Seeds = seeds;
    Env.RecordDir = dir_.Path("no-such-dir");
    return RunKestra({}, env);
  }

  /// A Student session that saves its problem and solution; checks the whole
  /// file against the statistics of its raw scores.
  void CheckStudentSession(const Design& d, std::array<int, 3> seeds, bool corrected) {
    const std::string file = dir_.Path("exercise.txt");
    std::remove(file.c_str());
    const RunResult result = Session("s" + DesignKeys(d) + "f" + file + "\r" + kCtrlQ + "n", seeds,
                                     corrected ? "CORRECTED+" : nullptr);
    ASSERT_EQ(result.code, 0) << result.message;
    const std::vector<std::string> lines = FileLines(ReadFile(file));
    Format f;
    f.corrected = corrected;

    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "**************** PROBLEM: ****************");
    EXPECT_EQ(lines[1], "");
    const size_t solution = Find(lines, "**************** SOLUTION: ****************");
    ASSERT_NE(solution, std::string::npos);
    EXPECT_EQ(lines[solution - 1], "");
    EXPECT_EQ(lines[solution + 1], "");
    const std::vector<std::string> raw = Slice(lines, 2, solution - 3);
    const Stats st(d, RawScores(raw, 0));
    ASSERT_EQ(static_cast<int>(RawScores(raw, 0).size()), st.N());
    EXPECT_EQ(raw, ExpectedRawData(d, st, 0));

    // The solution: factor list; cell means, model, equations, decomposition
    // and ANOVA table, each with the empty line that opens its file copy,
    // the reports separated by one more empty line.
    size_t i = solution + 2;
    const auto factors = ExpectedFactorList(d);
    EXPECT_EQ(Slice(lines, i, factors.size()), factors);
    i += factors.size();
    EXPECT_EQ(Slice(lines, i, 2), (std::vector<std::string>{"", ""}));
    i += 2;
    const auto means = ExpectedCellMeans(d, st, 0);
    EXPECT_EQ(Slice(lines, i, means.size()), means);
    i += means.size();
    EXPECT_EQ(Slice(lines, i, 3), (std::vector<std::string>{"", "", "Model:"}));
    const size_t model = i + 3;
    const size_t equations = Find(lines, "Estimation Equations:", model);
    ASSERT_NE(equations, std::string::npos);
    EXPECT_EQ(Slice(lines, equations - 2, 2), (std::vector<std::string>{"", ""}));
    CheckModel(lines, model, equations - 2, st, ScoreSubscript(d));
    const size_t decomposition = Find(lines, "Decomposition Matrix:", equations);
    ASSERT_NE(decomposition, std::string::npos);
    EXPECT_EQ(Slice(lines, decomposition - 2, 2), (std::vector<std::string>{"", ""}));
    CheckEstimationEquations(lines, equations + 1, decomposition - 2, st, ScoreSubscript(d));
    i = CheckDecomposition(lines, decomposition + 1, st, f);
    EXPECT_EQ(Slice(lines, i, 2), (std::vector<std::string>{"", ""}));
    const auto anova = ExpectedAnova(st, f);
    EXPECT_EQ(Slice(lines, i + 2, lines.size()), anova);
  }

  /// A Teacher session: the estimates typed (subject terms drawn with a
  /// Maximum), the output file opened with DecimalPlaces p and every report
  /// copied to it, then both exports. Checks the file and the exports against
  /// the statistics of the raw scores in the file.
  void CheckTeacherSession(const Design& d, int p, bool latex, bool corrected, int grand, int scale,
                           int maximum) {
    const std::string out = dir_.Path("reports.txt");
    const std::string tab = dir_.Path("scores.tab");
    const std::string wyr = dir_.Path("scores.wyr");
    for (const std::string& name : {out, tab, wyr}) std::remove(name.c_str());
    const std::string pauses(12, ' ');  // ignored by the menu when no pause takes them
    std::string keys = "t" + DesignKeys(d) + EditorKeys(d, grand, scale, maximum) + kCtrlQ;
    keys += "op" + std::to_string(p) + "\r" + (latex ? "o" : "") + "f" + out + "\rteacher notes\r" +
            kEsc + kCtrlQ;
    for (const char* action : {"c", "t", "a", "d", "r", "f", "m", "e"}) keys += action + pauses;
    keys += "it" + tab + "\r" + "iw" + wyr + "\r" + kEsc + kCtrlQ + kCtrlQ;
    const RunResult result = Session(keys, {5, 6, 7}, corrected ? "CORRECTED+" : nullptr);
    ASSERT_EQ(result.code, 0) << result.message << console().Text();
    EXPECT_EQ(console().KeysLeft(), 0u);

    const std::vector<std::string> lines = FileLines(ReadFile(out));
    Format f;
    f.decimals = p;
    f.latex = latex;
    f.corrected = corrected;
    // The file: the notes and the space after them, which the empty line that
    // opens the cell means turns into a line of one space; cell means, effect
    // codes, ANOVA table, decomposition, raw data, factor list, model and
    // equations, where those of the format routines and the cell means open
    // with an empty line.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "* teacher notes");
    EXPECT_EQ(lines[1], " ");
    const size_t design = Find(lines, "Design:");
    ASSERT_NE(design, std::string::npos);
    const size_t decomposition = Find(lines, "Decomposition Matrix:");
    ASSERT_NE(decomposition, std::string::npos);

    // The raw data stand between the decomposition and the factor list; their
    // scores are read first, since the decomposition is checked against them.
    std::vector<int64_t> scores = RawScores(Slice(lines, decomposition, design - decomposition), p);
    const Stats st(d, scores);
    ASSERT_EQ(static_cast<int>(scores.size()), st.N());
    const size_t after_decomposition = CheckDecomposition(lines, decomposition + 1, st, f);
    const std::vector<std::string> raw =
        Slice(lines, after_decomposition, design - after_decomposition);
    EXPECT_EQ(raw, ExpectedRawData(d, st, p));

    size_t i = 2;
    const auto means = ExpectedCellMeans(d, st, p);
    EXPECT_EQ(Slice(lines, i, means.size()), means);
    i = CheckEffectCodes(lines, i + means.size(), d, st, p);
    EXPECT_EQ(Slice(lines, i, 1), std::vector<std::string>{""});
    const auto anova = ExpectedAnova(st, f);
    EXPECT_EQ(Slice(lines, i + 1, anova.size()), anova);
    i += 1 + anova.size();
    EXPECT_EQ(Slice(lines, i, 2), (std::vector<std::string>{"", "Decomposition Matrix:"}));

    const auto factors = ExpectedFactorList(d);
    EXPECT_EQ(Slice(lines, design, factors.size()), factors);
    i = design + factors.size();
    EXPECT_EQ(Slice(lines, i, 2), (std::vector<std::string>{"", "Model:"}));
    const size_t equations = Find(lines, "Estimation Equations:", i);
    ASSERT_NE(equations, std::string::npos);
    EXPECT_EQ(lines[equations - 1], "");
    if (latex) {
      const auto model = ExpectedLatexModel(st, ScoreSubscript(d));
      EXPECT_EQ(Slice(lines, i + 1, equations - 1 - (i + 1)), model);
      EXPECT_EQ(Slice(lines, equations, lines.size()),
                ExpectedLatexEquations(st, ScoreSubscript(d)));
    } else {
      CheckModel(lines, i + 2, equations - 1, st, ScoreSubscript(d));
      CheckEstimationEquations(lines, equations + 1, lines.size(), st, ScoreSubscript(d));
    }

    // The exports hold the stored scores whatever the decimal places.
    const int cells = WithinCells(d);
    std::string want_tab;
    std::string want_wyr = "* teacher notes\r\n  " + std::to_string(st.N() / (d.S * cells)) + " " +
                           std::to_string(cells) + " 1\r\n";
    for (int obs = 0; obs < st.N(); ++obs) {
      want_tab += std::to_string(st.Score(obs)) + ((obs + 1) % cells == 0 ? "\r\n" : "\t");
      want_wyr += " " + std::to_string(st.Score(obs)) + "\r\n";
    }
    EXPECT_EQ(ReadFile(tab), want_tab);
    EXPECT_EQ(ReadFile(wyr), want_wyr);
  }

  TempDir dir_;
};

// Designs with and without within and between factors, one subject per
// group, three factors, unequal levels.
const Design kStudentDesigns[] = {
    {0, 0, 3, {}},            // no factors: the grand mean and subjects alone
    {0, 0, 5, {}},            //
    {1, 0, 4, {3}},           // within only
    {0, 1, 3, {4}},           // between only
    {0, 2, 3, {2, 3}},        // two between factors
    {1, 1, 3, {3, 2}},        // the classic mixed design
    {1, 1, 1, {3, 2}},        // one subject per group: no subject variation
    {2, 0, 2, {3, 2}},        // two within factors
    {2, 1, 2, {3, 4, 2}},     // three factors, 3 x 4 x 2
    {1, 2, 2, {3, 4, 2}},     // one within, two between
    {3, 0, 2, {2, 3, 2}},     // three within factors
    {0, 3, 2, {2, 3, 2}},     // three between factors
    {1, 1, 2, {12, 10}},      // levels of two digits
    {2, 2, 2, {2, 2, 2, 2}},  // four factors: the model and equations break into pieces
    {4, 0, 2, {2, 2, 2, 2}},  // four within factors: raw data cells of one blank
    {0, 0, 1, {}},            // a single score
};

TEST_F(ReviewStatisticsTest, StudentSolutionsAgreeWithTheirRawScores) {
  const std::array<int, 3> seeds[] = {{1, 2, 3}, {4711, 815, 29999}, {123, 4567, 8910}};
  for (const Design& d : kStudentDesigns) {
    for (const auto& s : seeds) {
      SCOPED_TRACE("W=" + std::to_string(d.W) + " B=" + std::to_string(d.B) +
                   " S=" + std::to_string(d.S) + " seeds " + std::to_string(s[0]));
      CheckStudentSession(d, s, false);
    }
  }
}

TEST_F(ReviewStatisticsTest, StudentSolutionsCorrectedForTheMean) {
  for (const Design& d :
       {Design{1, 1, 3, {3, 2}}, Design{2, 1, 2, {3, 4, 2}}, Design{0, 0, 4, {}}}) {
    SCOPED_TRACE("W=" + std::to_string(d.W) + " B=" + std::to_string(d.B));
    CheckStudentSession(d, {77, 88, 99}, true);
  }
}

}  // namespace

TEST_F(ReviewStatisticsTest, TeacherReportsWithTwoDecimalPlaces) {
  CheckTeacherSession(Design{1, 1, 3, {3, 2}}, 2, false, false, 5075, 37, 150);
}

TEST_F(ReviewStatisticsTest, TeacherReportsInLatexWithOneDecimalPlaceCorrected) {
  // Twelve terms: the editor's second page holds the last two.
  CheckTeacherSession(Design{2, 1, 2, {3, 4, 2}}, 1, true, true, 612, 9, 20);
}

TEST_F(ReviewStatisticsTest, TeacherReportsWithoutSubjectVariation) {
  // One subject per group: no subject parameters, every error term empty.
  // A negative grand mean gives negative scores and means.
  CheckTeacherSession(Design{0, 2, 1, {2, 3}}, 1, false, false, -48, 13, 0);
}

TEST_F(ReviewStatisticsTest, TeacherReportsOfTheGrandMeanAlone) {
  // Every effect 0, every subject drawn with a Maximum of 0: the error terms
  // have no variation, so every fixed term is tested at the fixed ratio.
  CheckTeacherSession(Design{1, 1, 2, {3, 2}}, 0, false, false, 40, 0, 0);
}
