#include "output/shared_numbers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coursefile/records.hpp"
#include "tests/support/scratch_folder.hpp"

namespace output {
namespace {

// Records whose hashes are made equal are compared by their numbers read
// again from the course file: numbers that differ are no finding, however
// their hashes agree; equal ones are, with their codes compared under the
// key as it stands.
TEST(SharedNumbers, EqualHashesAreReadAgainAndOnlyEqualNumbersAreFound) {
  tests::ScratchFolder folder;
  const std::string lines[] = {
      "SD,1001,G,,,,,,a,b,\r\n",    // line 3
      "SD,1002,G,,,,,,a,b,\r\n",    // line 4: another number, the same hash below
      "SD, 1001 ,H,,,,,,A,B,\r\n",  // line 5: 1001 again, the same codes
      "SD,1002,G,,,,,,b,b,\r\n",    // line 6: 1002 again, other codes
  };
  std::string course = "SH3,,,,,,,,A,B,\r\nFH,,,,,,,,2,4,\r\n";
  coursefile::CourseValues values;
  values.answer_key[1] = "A";
  values.answer_key[2] = "B";
  values.declared_questions = 2;
  for (int i = 0; i < 4; ++i) {
    // Every hash the same: only the numbers read again tell them apart.
    values.tally.student_numbers.push_back({42, static_cast<std::uint64_t>(course.size())});
    course += lines[i];
  }
  folder.put("C.GBK", course);
  textio::ChannelTable channels;
  textio::open_for_input(channels, (folder / "C.GBK").string(), coursefile::course_channel);
  StudentCoding coding;
  take_key_bytes(values, coding);
  find_shared_numbers(channels, values, coding);
  EXPECT_EQ(
      values.tally.line_findings.shared_numbers.lines,
      (std::vector<std::string>{" student 1001: lines 3 and 5, the same answers", " student 1002: lines 4 and 6"}));

  // Two records of one hash and two numbers: nothing.
  coursefile::NumberEntries first_two;
  for (std::size_t i = 0; i < 2; ++i) first_two.push_back(values.tally.student_numbers[i]);
  values.tally.student_numbers = first_two;
  values.tally.line_findings = {};
  find_shared_numbers(channels, values, coding);
  EXPECT_TRUE(values.tally.line_findings.shared_numbers.lines.empty());
  textio::close(channels, coursefile::course_channel);
}

}  // namespace
}  // namespace output
