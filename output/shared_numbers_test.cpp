#include "output/shared_numbers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coursefile/record_findings.hpp"
#include "coursefile/records.hpp"
#include "tests/support/scratch_folder.hpp"

namespace output {
namespace {

// A course file in a scratch folder, open on the course channel as at the
// end of its reading, and the coding under its key.
struct OpenCourse {
  tests::ScratchFolder folder;
  textio::ChannelTable channels;
  StudentCoding coding;

  OpenCourse(const std::string& course, const coursefile::CourseValues& values) {
    folder.put("C.GBK", course);
    textio::open_for_input(channels, (folder / "C.GBK").string(), coursefile::course_channel);
    take_key_bytes(values, coding);
  }
  ~OpenCourse() { textio::close(channels, coursefile::course_channel); }

  std::vector<std::string> shared(coursefile::CourseValues& values) {
    find_shared_numbers(channels, values, coding);
    return values.tally.line_findings.shared_numbers.lines;
  }
};

// Records whose hashes are made equal are compared by their numbers read
// again from the course file: numbers that differ are no finding, however
// their hashes agree; equal ones are, with their codes compared under the
// key as it stands.
TEST(SharedNumbers, EqualHashesAreReadAgainAndOnlyEqualNumbersAreFound) {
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
  OpenCourse open(course, values);
  EXPECT_EQ(open.shared(values), (std::vector<std::string>{" student 1001: lines 3 and 5, the same answers",
                                                           " student 1002: lines 4 and 6"}));

  // Two records of one hash and two numbers: nothing.
  coursefile::NumberEntries first_two;
  for (std::size_t i = 0; i < 2; ++i) first_two.push_back(values.tally.student_numbers[i]);
  values.tally.student_numbers = first_two;
  values.tally.line_findings = {};
  EXPECT_TRUE(open.shared(values).empty());
}

// A class of thousands of distinct numbers, their real hashes, with a few
// numbers held twice, at the first and last records and side by side:
// exactly those are found, whichever slots the others' hashes share.
TEST(SharedNumbers, AFewSharedAmongThousandsAreAllFound) {
  // 300,000 records: the tables that find the shared hashes, and their
  // candidates, are large memory.
  for (const int records : {20000, 300000}) {
    std::string course = "SH3,,,,,,,,A,\r\nFH,,,,,,,,1," + std::to_string(records) + ",\r\n";
    coursefile::CourseValues values;
    values.answer_key[1] = "A";
    values.declared_questions = 1;
    for (int r = 0; r < records; ++r) {
      int number = 300000 + r;
      if (r == records - 1) number = 300000;  // the first record's
      if (r == 5001) number = 300000 + 5000;  // the record's before
      if (r == 7777) number = 300000 + 123;   // an earlier one's, other answers
      const std::string text = std::to_string(number);
      coursefile::note_student_number(values.tally, text, course.size());
      course += "SD," + text + ",G,,,,,," + (r == 7777 ? "b" : "a") + ",\r\n";
    }
    OpenCourse open(course, values);
    EXPECT_EQ(open.shared(values),
              (std::vector<std::string>{
                  " student 300000: lines 3 and " + std::to_string(records + 2) + ", the same answers",
                  " student 300123: lines 126 and 7780", " student 305000: lines 5003 and 5004, the same answers"}))
        << records;
  }
}

}  // namespace
}  // namespace output
