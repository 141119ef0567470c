/*
 * Tests for the textio byte-string helpers: byte comparison, replace and remove, blank trimming,
 * code-page upper-casing, number reading, and 16-bit rounding and wrapping. Most tests loop over a
 * table of inputs and expected results, and the rest check calls one by one. The tests share no
 * state, so they can run in any order.
 */
#include "textio/strings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace textio {
namespace {

TEST(CompareBytes, OrdersByUnsignedBytesThenLength) {
  struct Case {
    std::string_view a, b;
    int sign;
  };
  const Case cases[] = {
      {"A.GBK", "AB.GBK", -1},  // '.' (46) is below 'B' (66)
      {"", "A", -1},            // empty names sort first
      {"EXAM", "EXAM", 0},
      {"AB", "A", 1},    // the longer one after an equal start
      {"\xE4", "z", 1},  // bytes compare unsigned
      {std::string_view("a\0b", 3), std::string_view("a\0c", 3), -1},
      {"a", "A", 1},  // case-sensitive
  };
  for (const Case& c : cases) {
    const int got = compare_bytes(c.a, c.b);
    // Only the sign is checked, folded to -1, 0 or 1, because the header promises negative, zero
    // or positive rather than exact values.
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(ReplaceAll, ReplacesInOnePassCaseSensitively) {
  EXPECT_EQ(replace_all("banana", "a", "A"), "bAnAnA");
  EXPECT_EQ(replace_all("bAnana", "a", "A"), "bAnAnA");
  EXPECT_EQ(replace_all("aa", "a", "aa"), "aaaa");  // produced text is not searched again
  // After a match the search resumes past it, so "aaa" matches at 0 and the leftover "a" is too
  // short: the result is "ba".
  EXPECT_EQ(replace_all("aaa", "aa", "b"), "ba");
  // An empty pattern returns the text unchanged instead of matching everywhere.
  EXPECT_EQ(replace_all("abc", "", "x"), "abc");
  EXPECT_EQ(replace_all("", "a", "x"), "");
}

TEST(RemoveAll, RemovesEveryOccurrenceAnywhere) {
  EXPECT_EQ(remove_all("COURSE.GBK", ".GBK"), "COURSE");
  EXPECT_EQ(remove_all("A.GBK.GBK", ".GBK"), "A");
  EXPECT_EQ(remove_all("exam.gbk", ".GBK"), "exam.gbk");
  // Removal is not limited to a suffix, so the ".GBK" inside the folder name is removed too.
  EXPECT_EQ(remove_all("C:\\MY.GBKFILES\\EXAM.GBK", ".GBK"), "C:\\MYFILES\\EXAM");
  // A pattern longer than the text returns the text as it is.
  EXPECT_EQ(remove_all(".GB", ".GBK"), ".GB");
}

TEST(Trim, RemovesBlanksOnlyAtBothEnds) {
  EXPECT_EQ(trim("  a b  "), "a b");
  EXPECT_EQ(trim("\ta "), "\ta");  // a tab is not a blank
  EXPECT_EQ(trim("    "), "");
  EXPECT_EQ(trim_left("  x "), "x ");
  EXPECT_EQ(trim_right("  x "), "  x");
}

TEST(UpperCase, MapsLettersOfTheTextsCodePage) {
  EXPECT_EQ(upper_case("exam1.gbk {z}", CodePage::utf8), "EXAM1.GBK {Z}");
  // UTF-8 "ä" (C3 A4) and code page 437 small letters stay as they are.
  EXPECT_EQ(upper_case("\xC3\xA4\x84\x94", CodePage::utf8), "\xC3\xA4\x84\x94");
  // Each small letter maps to the capital at the same position in the paired tables.
  EXPECT_EQ(upper_case("\x84\x94\x81\x82\xA4\x86\x87", CodePage::oem437), "\x8E\x99\x9A\x90\xA5\x8F\x80");
  EXPECT_EQ(upper_case("\xE0\xFF\x85", CodePage::oem437), "\xE0\xFF\x85");
  EXPECT_EQ(upper_case(std::string_view("a\0b", 3), CodePage::oem437), std::string("A\0B", 3));
}

TEST(ReadNumber, ReadsTheNumberAtTheStart) {
  struct Case {
    std::string_view text;
    long double value;
  };
  const Case cases[] = {
      {" 40", 40}, {"40 ", 40},   {"12abc", 12},     {"1,5", 1},      {"-3", -3},
      {"+4", 4},   {"2.5", 2.5L}, {".5", 0.5L},      {"1e2", 100},    {"1D3", 1000},
      {"1e", 1},   {"1e+", 1},    {"2.5e-1", 0.25L}, {"", 0},         {"abc", 0},
      {"-", 0},    {".", 0},      {"\t\n 7", 7},     {"&H1F", 31},    {"&h10", 16},
      {"&17", 15}, {"&O17", 15},  {"&B101", 5},      {"1.2.3", 1.2L}, {"0000000000000000000000042", 42},
  };
  // The comparison is exact, so cases such as 1.2 depend on a single power-of-ten step rounding
  // the same way as the literal.
  for (const Case& c : cases) EXPECT_EQ(read_number(c.text), c.value) << '"' << c.text << '"';
}

TEST(ReadNumber, KeepsEighteenSignificantDigitsButTheWholeSize) {
  // The first 18 digits form the mantissa and the four later integer digits add 4 to the scale.
  // The trailing 9999 is dropped, not rounded.
  EXPECT_EQ(read_number("1234567890123456789999"), 123456789012345678e4L);
  EXPECT_EQ(read_number("0.1234567890123456789"), 0.123456789012345678L);
  // The exponent stops growing at 9999, so 10^9999 overflows to infinity, and dividing by it gives
  // 0.
  EXPECT_TRUE(std::isinf(read_number("1e99999")));
  EXPECT_EQ(read_number("1e-99999"), 0);
}

TEST(ToInt16, RoundsHalfToEvenAndKeepsTheLow16Bits) {
  // whole: the rounded number before the 16-bit wrap.
  struct Case {
    long double value;
    std::int64_t whole;
    std::int16_t expected;
  };
  // For example, 40000 wraps to 40000 - 65536 = -25536. The value 9.3e18 is above 2^63, so it
  // gives 0. -2^63 is still in range, because only values below it are rejected.
  const Case cases[] = {
      {40, 40, 40},
      {40.5L, 40, 40},
      {41.5L, 42, 42},
      {2.5L, 2, 2},
      {3.5L, 4, 4},
      {-2.5L, -2, -2},
      {-3.5L, -4, -4},
      {0.49L, 0, 0},
      {-0.5L, 0, 0},
      {32767, 32767, 32767},
      {32768, 32768, -32768},
      {40000, 40000, -25536},
      {-32769, -32769, 32767},
      {65536, 65536, 0},
      {1e30L, 0, 0},
      {-1e30L, 0, 0},
      {9.3e18L, 0, 0},
      {-9223372036854775808.0L, std::numeric_limits<std::int64_t>::min(), 0},
      {std::numeric_limits<long double>::infinity(), 0, 0},
      {std::nanl(""), 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_whole(c.value), c.whole) << static_cast<double>(c.value);
    EXPECT_EQ(to_int16(c.value), c.expected) << static_cast<double>(c.value);
  }
}

TEST(Wrap16, WrapsLikeASixteenBitCounter) {
  EXPECT_EQ(wrap16(32767 + 1), -32768);
  EXPECT_EQ(wrap16(-32768 - 1), 32767);
  EXPECT_EQ(wrap16(7 - 8), -1);
  // 100000 keeps its low 16 bits, 34464, which as a signed 16-bit value is 34464 - 65536 = -31072.
  EXPECT_EQ(wrap16(100000), -31072);
}

}  // namespace
}  // namespace textio
