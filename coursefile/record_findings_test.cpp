#include "coursefile/record_findings.hpp"

#include <gtest/gtest.h>

#include <string>

namespace coursefile {
namespace {

// The numbers of the first compared_numbers records are kept, empty ones
// not at all; one more says that the check stopped.
TEST(StudentNumbers, KeptUpToTheLimitThenTheCheckStops) {
  RunTally tally;
  note_student_number(tally, "", 0);
  EXPECT_EQ(tally.student_numbers.size(), 0u);
  tally.lines_read = 7;
  note_student_number(tally, "1002", 40);
  ASSERT_EQ(tally.student_numbers.size(), 1u);
  EXPECT_EQ(tally.student_numbers[0], (NumberEntry{number_hash("1002"), 40}));
  for (std::size_t n = 1; n < compared_numbers; ++n) note_student_number(tally, "1", n);
  EXPECT_EQ(tally.student_numbers[compared_numbers - 1], (NumberEntry{number_hash("1"), compared_numbers - 1}));
  EXPECT_EQ(tally.student_numbers.size(), compared_numbers);
  EXPECT_FALSE(tally.numbers_past_limit);
  note_student_number(tally, "2", 0);
  EXPECT_EQ(tally.student_numbers.size(), compared_numbers);
  EXPECT_TRUE(tally.numbers_past_limit);
}

// Numbers of every length up to a few words: equal bytes, equal hashes;
// one byte changed anywhere, another hash.
TEST(StudentNumbers, EqualNumbersHashAlikeAndADifferentByteApart) {
  for (std::size_t size = 0; size <= 20; ++size) {
    std::string number(size, '7');
    for (std::size_t i = 0; i < size; ++i) number[i] = static_cast<char>('0' + (i * 3) % 10);
    EXPECT_EQ(number_hash(number), number_hash(std::string(number))) << size;
    for (std::size_t i = 0; i < size; ++i) {
      std::string other = number;
      other[i] ^= 1;
      EXPECT_NE(number_hash(other), number_hash(number)) << size << " " << i;
    }
    EXPECT_NE(number_hash(number), number_hash(number + "0")) << size;
  }
}

TEST(QuotedText, ControlBytesAsQuestionMarksAndLongTextsCut) {
  EXPECT_EQ(quoted_text("ab"), "\"ab\"");
  EXPECT_EQ(quoted_text(std::string("a\x01\tb\x7F", 5)), "\"a??b?\"");
  EXPECT_EQ(quoted_text(std::string(41, 'x')), "\"" + std::string(40, 'x') + "...\"");
}

}  // namespace
}  // namespace coursefile
