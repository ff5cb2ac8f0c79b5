/*
 * Checks the text NumberFormat makes from numbers: fixed formats with rounding and grouping, the
 * shortest text that reads back as the same value, the culture's separators and the errors for bad
 * formats. The expected texts are mostly literals. Where the library has floating-point to_chars,
 * its digits are a second reference, compared by value through Significant because the two sides
 * lay out exponents differently. The culture is shared by all calls, so a test that changes it
 * affects later ones unless it is put back.
 */
#include "platform/core/number_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include "platform/core/errors.h"

namespace {
class NumberFormatTest : public ::testing::Test {
 protected:
  // Runs after a failed test too, so a culture set halfway through one does not leak into the
  // next.
  void TearDown() override { NumberFormat::SetCulture(Culture::Invariant()); }
};

struct Case {
  double v;
  const char* fmt;
  const char* text;
};

// The significant digits of a number's text and the power of ten after them ("1.25E+03" and
// "1250" both give {"125", 4}), so that texts of different layouts compare by value.
std::pair<std::string, int> Significant(const std::string& text) {
  // "0.00125" collects the digits 000125 with the point after the first; dropping three leading
  // zeros takes the scale from 1 to -2, giving {"125", -2}, that is 0.125 times ten to the -2.
  std::string digits;
  int point = -1;
  size_t i = 0;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') point = static_cast<int>(digits.size());
    if (text[i] >= '0' && text[i] <= '9') digits += text[i];
  }
  // Without a point the digits are all integer digits, so their count is the scale. The exponent
  // after the E shifts it; atoi takes both the plus sign and the leading zero of "+03".
  int scale = (point < 0 ? static_cast<int>(digits.size()) : point) +
              (i < text.size() ? std::atoi(text.c_str() + i + 1) : 0);
  size_t lead = digits.find_first_not_of('0');
  // Zero has no significant digit, so each way of writing it gets this one form; npos also never
  // reaches the erase below.
  if (lead == std::string::npos) return {"", 0};
  digits.erase(0, lead);
  scale -= static_cast<int>(lead);
  // Trailing zeros go without touching the scale, which counts from the left end of the digits.
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, scale};
}

#if defined(__cpp_lib_to_chars)
template <class T>
void ExpectShortestLikeToChars(T v) {
  // The longest shortest-form double takes 24 characters, so the buffer cannot run out and res.ec
  // is not looked at. to_chars writes no terminator, hence the string built from the two pointers.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string want(buf, res.ptr);
  EXPECT_EQ(Significant(NumberFormat::General(v)), Significant(want)) << want;
}
#endif
}  // namespace

// Ties are judged on the shortest decimal digits, not on the stored binary value: 1.005 is stored
// slightly below 1.005, yet must give 1.01. N groups the integer digits and F does not; without a
// count both give two decimals.
TEST_F(NumberFormatTest, FixedFormatsRoundTiesAwayFromZero) {
  const Case cases[] = {
      {2.25, "N1", "2.3"},
      {0.125, "N", "0.13"},
      {1234.5, "N", "1,234.50"},
      {-0.005, "N", "-0.01"},
      {2.35, "N1", "2.4"},
      {-2.25, "N1", "-2.3"},
      {0.5, "N0", "1"},
      {1.5, "N0", "2"},
      {2.5, "N0", "3"},
      {-2.5, "N0", "-3"},
      {0.045, "F2", "0.05"},
      {1.005, "F2", "1.01"},
      {999.995, "N2", "1,000.00"},
      {999999.5, "N0", "1,000,000"},
      {9.96, "N1", "10.0"},
      {0.0001234, "N5", "0.00012"},
      {0.000005, "N5", "0.00001"},
      {0.000004, "N5", "0.00000"},
      {7, "N3", "7.000"},
      {1234.5, "F2", "1234.50"},
      {1234567.891, "N2", "1,234,567.89"},
      {123, "N0", "123"},
      {1e20, "N0", "100,000,000,000,000,000,000"},
      {0.1, "F9", "0.100000000"},
      {12.5, "n1", "12.5"},
      {42, "F", "42.00"},
      {0.99, "F0", "1"},
      {0.49, "F0", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberFormat::Format(c.v, c.fmt), c.text) << c.v;
}

// The sign depends on the rounded result: -0.001 keeps only zeros at two decimals and loses its
// minus, while -0.005 in the table above becomes -0.01 and keeps it.
TEST_F(NumberFormatTest, NegativeZeroHasNoSign) {
  EXPECT_EQ(NumberFormat::Format(-0.0, "N"), "0.00");
  EXPECT_EQ(NumberFormat::Format(-0.001, "N2"), "0.00");
  EXPECT_EQ(NumberFormat::Format(-0.4, "N0"), "0");
  EXPECT_EQ(NumberFormat::General(-0.0), "0");
  EXPECT_EQ(NumberFormat::General(-0.0f), "0");
}

TEST_F(NumberFormatTest, FloatsUseTheirOwnShortestForm) {
  // 2.675f is 2.67499995... exactly: as a double it rounds down, as a float it is "2.675".
  EXPECT_EQ(NumberFormat::Format(2.675f, "N2"), "2.68");
  EXPECT_EQ(NumberFormat::Format(static_cast<double>(2.675f), "N2"), "2.67");
  EXPECT_EQ(NumberFormat::Format(0.15f, "N1"), "0.2");
  // Runs per ball as single precision: 7 / 3 and 5 / 4.
  EXPECT_EQ(NumberFormat::Format(7.0f / 3.0f, "N1"), "2.3");
  // 1.25 is exact in binary, so this is a true tie; rounding half to even would give 1.2.
  EXPECT_EQ(NumberFormat::Format(5.0f / 4.0f, "N1"), "1.3");
  EXPECT_EQ(NumberFormat::Format(100.0f * 5.0f / 8.0f, "N"), "62.50");
  EXPECT_EQ(NumberFormat::Format(1234567, "N0"), "1,234,567");
}

TEST_F(NumberFormatTest, CultureChangesSeparators) {
  EXPECT_EQ(NumberFormat::GetCulture().decimalSeparator, ".");
  // In order: decimal separator, group separator, group size. F and General use only the first.
  NumberFormat::SetCulture({",", ".", 3});
  EXPECT_EQ(NumberFormat::Format(1234.5, "N"), "1.234,50");
  EXPECT_EQ(NumberFormat::Format(1234.5, "F1"), "1234,5");
  EXPECT_EQ(NumberFormat::General(0.25), "0,25");
  // Groups are counted leftwards from the decimal point, so the short one comes first: 1, 2345,
  // 6789.
  NumberFormat::SetCulture({".", "'", 4});
  EXPECT_EQ(NumberFormat::Format(123456789.0, "N0"), "1'2345'6789");
  // A group size of 0 turns grouping off.
  NumberFormat::SetCulture({".", ",", 0});
  EXPECT_EQ(NumberFormat::Format(123456789.0, "N0"), "123456789");
  NumberFormat::SetCulture(Culture::Invariant());
  EXPECT_EQ(NumberFormat::Format(1234.5, "N"), "1,234.50");
}

TEST_F(NumberFormatTest, GeneralIsShortestRoundTrip) {
  EXPECT_EQ(NumberFormat::General(0.1f), "0.1");
  EXPECT_EQ(NumberFormat::General(2), "2");
  EXPECT_EQ(NumberFormat::General(2.0f), "2");
  EXPECT_EQ(NumberFormat::General(1e-05), "1E-05");
  EXPECT_EQ(NumberFormat::General(0.0001), "0.0001");
  EXPECT_EQ(NumberFormat::General(1.5e-7f), "1.5E-07");
  EXPECT_EQ(NumberFormat::General(1e14), "100000000000000");
  // Doubles change to exponent form here; 1e14 is still written out.
  EXPECT_EQ(NumberFormat::General(1e15), "1E+15");
  EXPECT_EQ(NumberFormat::General(1234567.0f), "1234567");
  // One significant digit at this size goes to exponent form, while 16777216.0f below needs all
  // eight of its digits and stays plain.
  EXPECT_EQ(NumberFormat::General(1e7f), "1E+07");
  EXPECT_EQ(NumberFormat::General(16777216.0f), "16777216");
  EXPECT_EQ(NumberFormat::General(std::numeric_limits<float>::max()), "3.4028235E+38");
  EXPECT_EQ(NumberFormat::General(1.0f / 3.0f), "0.33333334");
  // The sum is the double just above the one nearest 0.3, so 17 digits are needed to tell them
  // apart.
  EXPECT_EQ(NumberFormat::General(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(NumberFormat::General(-2.5), "-2.5");
  EXPECT_EQ(NumberFormat::General(1e100), "1E+100");
  EXPECT_EQ(NumberFormat::Format(12.75, "G"), "12.75");
  EXPECT_EQ(NumberFormat::General(std::nan("")), "NaN");
  EXPECT_EQ(NumberFormat::General(-std::numeric_limits<double>::infinity()), "-Infinity");
  EXPECT_EQ(NumberFormat::Format(std::numeric_limits<float>::infinity(), "N"), "Infinity");
}

TEST_F(NumberFormatTest, GeneralAtPowersOfTwoTakesTheShortestFromAbove) {
  // Below a power of two values lie twice as close: the nearest 16-digit decimal,
  // 6.189700196426901E+26, reads back as another double; the next one up is the shortest.
  EXPECT_EQ(NumberFormat::General(std::ldexp(1.0, 89)), "6.189700196426902E+26");
  // The same at float width: 1.547425E+26 is about 4.9E+18 too low, more than half the 9.2E+18 gap
  // to the float below, so it would read back as that float.
  EXPECT_EQ(NumberFormat::General(std::ldexp(1.0f, 87)), "1.5474251E+26");
  EXPECT_EQ(NumberFormat::General(std::ldexp(1.0f, -96)), "1.2621775E-29");
  EXPECT_EQ(NumberFormat::General(std::numeric_limits<double>::denorm_min()), "5E-324");
  EXPECT_EQ(NumberFormat::General(std::numeric_limits<double>::max()), "1.7976931348623157E+308");
  EXPECT_EQ(NumberFormat::General(std::numeric_limits<float>::denorm_min()), "1E-45");
  // Fixed formats start from the shortest digits as well: 16 digits, then zeros, not the exact
  // integer value of the power.
  EXPECT_EQ(NumberFormat::Format(std::ldexp(1.0, 89), "N0"), "618,970,019,642,690,200,000,000,000");
}

#if defined(__cpp_lib_to_chars)
// Where the standard library has floating-point to_chars, its shortest digits are the reference.
TEST_F(NumberFormatTest, ShortestDigitsMatchTheStandardLibrary) {
  // Covers each power of two a double can hold, from the smallest subnormal up; the spacing of
  // neighbouring values changes at such powers.
  for (int k = -1074; k <= 1023; ++k) ExpectShortestLikeToChars(std::ldexp(1.0, k));
  for (int k = -149; k <= 127; ++k) ExpectShortestLikeToChars(std::ldexp(1.0f, k));
  // The standard fixes this generator's sequence, so a failure repeats on each run.
  std::mt19937_64 random(10);
  for (int i = 0; i < 10000; ++i) {
    // Random bits rather than random values, so that very large, very small and subnormal numbers
    // turn up too. Patterns that are infinite or NaN have no digits to compare and are skipped.
    uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (std::isfinite(d)) ExpectShortestLikeToChars(d);
    uint32_t fbits = static_cast<uint32_t>(bits >> 32);
    float f;
    std::memcpy(&f, &fbits, sizeof f);
    if (std::isfinite(f)) ExpectShortestLikeToChars(f);
  }
}
#endif

TEST_F(NumberFormatTest, UnknownFormatsThrow) {
  EXPECT_THROW(NumberFormat::Format(1.0, "X2"), TypeConversionError);
  EXPECT_THROW(NumberFormat::Format(1.0, "N1a"), TypeConversionError);
  // G alone is accepted, but it takes no digit count.
  EXPECT_THROW(NumberFormat::Format(1.0, "G2"), TypeConversionError);
}
