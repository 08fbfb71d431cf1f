/*
 * Checks the two steps that turn a settings text into a whole number. LeadingNumber takes a double
 * from the start of the text and gives 0 when no digits are found; RoundToLong and RoundToInteger
 * then round a double to 32 or 16 bits and give nothing when the result does not fit. Each step
 * has its own table of cases, and the tables do not feed each other.
 */
#include "settings/leading_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

struct NumberCase {
  const char* name;
  std::string text;
  double number;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << c.name;
}

class LeadingNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumberTest, TakesTheLeadingDecimalNumber) {
  // The comparison is exact, with no tolerance, so 1.2 must come out as the same double the
  // compiler makes of the literal. Infinities compare equal to themselves and need no special
  // case.
  EXPECT_EQ(settings::LeadingNumber(GetParam().text), GetParam().number);
}

// About 1e400, beyond the largest double (near 1.8e308), so the expected number is infinity.
const std::string kManyDigits(400, '9');
// The 1 stands at the 401st decimal place, far below the smallest positive double (near 4.9e-324),
// so the expected number is 0.
const std::string kTinyFraction = "0." + std::string(400, '0') + "1";

// Blanks are dropped even inside a number, so " 1 0\t2 4 " gives 1024 and "- 5" gives -5. A comma,
// a letter or a second point ends it, which is why "1e3" is 1 and not 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingNumberTest,
    ::testing::Values(NumberCase{"Plain", "640", 640}, NumberCase{"Fraction", "18.5", 18.5},
                      NumberCase{"UnitAfterNumber", "25ms", 25}, NumberCase{"NoDigits", "fast", 0},
                      NumberCase{"Empty", "", 0}, NumberCase{"PointOnly", ".", 0},
                      NumberCase{"LeadingPoint", ".5", 0.5},
                      NumberCase{"BlanksInsideSkipped", " 1 0\t2 4 ", 1024},
                      NumberCase{"SecondPointEnds", "1.2.3", 1.2},
                      NumberCase{"ExponentIsNotPartOfIt", "1e3", 1},
                      NumberCase{"CommaEnds", "1,5", 1}, NumberCase{"Negative", "- 5", -5},
                      NumberCase{"ExplicitPlus", "+7", 7}, NumberCase{"LeadingZeros", "0018", 18},
                      NumberCase{"TooManyDigits", kManyDigits,
                                 std::numeric_limits<double>::infinity()},
                      NumberCase{"TooManyNegativeDigits", "-" + kManyDigits,
                                 -std::numeric_limits<double>::infinity()},
                      NumberCase{"FractionBelowLeastDouble", kTinyFraction, 0}),
    [](const auto& info) { return info.param.name; });

struct RoundCase {
  const char* name;
  double value;
  std::optional<int32_t> as_long;
  std::optional<int16_t> as_integer;
};

void PrintTo(const RoundCase& c, std::ostream* os) {
  *os << c.name;
}

class RoundTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundTest, RoundsHalvesToEvenWithinRange) {
  EXPECT_EQ(settings::RoundToLong(GetParam().value), GetParam().as_long);
  EXPECT_EQ(settings::RoundToInteger(GetParam().value), GetParam().as_integer);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// The range applies to the rounded value, not the one passed in: -32768.5 lies below the 16-bit
// range but rounds to the even -32768 and fits, while 32767.5 rounds to 32768 and does not. The
// 32-bit limits behave alike. NaN needs its own case because comparisons such as value > limit are
// false for it, so a check built on them alone would let it through.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTest,
    ::testing::Values(RoundCase{"HalfDownToEven", 18.5, 18, 18},
                      RoundCase{"HalfUpToEven", 19.5, 20, 20},
                      RoundCase{"BelowHalf", 18.49, 18, 18}, RoundCase{"AboveHalf", 18.51, 19, 19},
                      RoundCase{"NegativeHalf", -2.5, -2, -2},
                      RoundCase{"IntegerTop", 32767, 32767, 32767},
                      RoundCase{"IntegerTopPlusHalfRoundsOut", 32767.5, 32768, std::nullopt},
                      RoundCase{"IntegerTopMinusHalfRoundsIn", 32766.5, 32766, 32766},
                      RoundCase{"IntegerBottomHalfStaysEven", -32768.5, -32768, -32768},
                      RoundCase{"FortyThousand", 40000, 40000, std::nullopt},
                      RoundCase{"LongTop", 2147483647, 2147483647, std::nullopt},
                      RoundCase{"LongTopPlusHalf", 2147483647.5, std::nullopt, std::nullopt},
                      RoundCase{"LongOverTop", 2147483648.0, std::nullopt, std::nullopt},
                      RoundCase{"LongBottom", -2147483648.0, INT32_MIN, std::nullopt},
                      RoundCase{"LongBottomMinusHalf", -2147483648.5, INT32_MIN, std::nullopt},
                      RoundCase{"Infinity", kInf, std::nullopt, std::nullopt},
                      RoundCase{"NotANumber", std::nan(""), std::nullopt, std::nullopt}),
    [](const auto& info) { return info.param.name; });

}  // namespace
