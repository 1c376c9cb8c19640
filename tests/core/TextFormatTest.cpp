/*
 * Checks how TextFormat fills numbered placeholders and writes numbers as text. Apply puts
 * arguments into a pattern in a single pass, and Placeholders lists the indices that a pattern
 * uses. ToText and Fixed both start from the shortest decimal form of a number, so a float gives
 * the digits it reads as. The tests are tables of plain values and share no state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/core/TextFormat.h"

namespace {

struct FormatCase {
  const char* pattern;
  std::vector<std::string> args;
  const char* expected;
};

TEST(TextFormat, FillsPlaceholdersInOnePass) {
  // An index may have up to three digits, leading zeros included: {010} is filled, while {0001}
  // stays. Index 10 needs eleven arguments.
  const FormatCase cases[] = {
      {"{0}", {"12"}, "12"},
      {"{0}と{1}", {"剣", "盾"}, "剣と盾"},
      {"{1} then {0}, {0}", {"a", "b"}, "b then a, a"},
      {"{1}", {"only"}, "{1}"},                  // no argument for the index: left as is
      {"{0}", {}, "{0}"},
      {"{ {x} {-1} {0 } {}", {"A"}, "{ {x} {-1} {0 } {}"},  // malformed placeholders stay
      {"tail {", {"A"}, "tail {"},
      {"}{0}{", {"A"}, "}A{"},
      {"{0}{1}", {"{1}", "b"}, "{1}b"},          // an argument is never scanned again
      {"{0}", {"%s%n"}, "%s%n"},                 // no printf anywhere
      {"{0001}", {"A"}, "{0001}"},               // more digits than an index may have
      {"{010}", std::vector<std::string>(11, "x"), "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextFormat::Apply(c.pattern, c.args), c.expected) << c.pattern;
  }
}

TEST(TextFormat, PlaceholdersListsWellFormedIndices) {
  // Gaps are kept, so {0} and {2} give 0 and 2 without 1. A repeated index is listed once, and
  // malformed ones are left out.
  EXPECT_EQ(TextFormat::Placeholders("{0}a{2}{x}{"), (std::set<int>{0, 2}));
  EXPECT_EQ(TextFormat::Placeholders("{1}{1}"), (std::set<int>{1}));
  EXPECT_TRUE(TextFormat::Placeholders("no holes {}").empty());
}

TEST(TextFormat, NumbersUseThePointAndShortestForm) {
  EXPECT_EQ(TextFormat::ToText(1.0), "1");
  EXPECT_EQ(TextFormat::ToText(0.5f), "0.5");
  EXPECT_EQ(TextFormat::ToText(-3), "-3");
  EXPECT_EQ(TextFormat::ToText(std::size_t{7}), "7");
  // The value is too large for 32 bits, so a narrowing on the way would change its digits.
  EXPECT_EQ(TextFormat::ToText(std::int64_t{9999999999}), "9999999999");
  // A float prints as the float it is, not as the double it widens to (0.10000000149011612).
  EXPECT_EQ(TextFormat::ToText(0.1f), "0.1");
  EXPECT_EQ(TextFormat::ToText(1.15f), "1.15");
  EXPECT_EQ(TextFormat::ToText(3.4028235e38f), "3.4028235e+38");
  EXPECT_EQ(TextFormat::ToText(0.1), "0.1");
}

TEST(TextFormat, FixedRoundsHalfAwayFromZeroOnTheShortestForm) {
  struct Case {
    double value;
    bool asFloat;
    int decimals;
    const char* expected;
  };
  // Rounding carries into the whole part, so 9.95 with one decimal becomes 10.0. Halves move away
  // from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
  const Case cases[] = {
      {2.5, false, 0, "3"},     {3.5, false, 0, "4"},    {-2.5, false, 0, "-3"},  {2.4999, false, 0, "2"},
      {0.35, true, 1, "0.4"},   // the float is 0.34999999..., but reads 0.35
      {2.45, true, 1, "2.5"},   {9.95, true, 1, "10.0"}, {99.96, false, 1, "100.0"},
      {0.0, false, 1, "0.0"},   {-0.04, false, 1, "0.0"},  // no negative zero
      {12.0, true, 1, "12.0"},  {80.0, true, 0, "80"},   {1234567.0, true, 0, "1234567"},
      {0.05, false, 0, "0"},    {0.5, false, 0, "1"},
  };
  for (const auto& c : cases) {
    // The table holds doubles, so the cast is what picks the float version. Without it, 0.35 would
    // be tested as a double and the float's own rounding would go unchecked.
    const std::string text = c.asFloat ? TextFormat::Fixed(static_cast<float>(c.value), c.decimals)
                                       : TextFormat::Fixed(c.value, c.decimals);
    EXPECT_EQ(text, c.expected) << c.value << " with " << c.decimals << " decimals";
  }
}

}  // namespace
