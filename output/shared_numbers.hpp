// Student numbers that two or more student records hold: a sheet scanned
// twice, or two students given one number, which a comparison of the
// students' codes takes for a pair that copied. While reading, each record
// with a number leaves a hash of it and where it stands
// (RunTally::student_numbers); at the end, the records of equal hashes are
// read again, their numbers compared byte by byte (two numbers of one hash
// are no finding) and their codes under the last key and header.
#pragma once

#include "coursefile/course_values.hpp"
#include "output/response_coding.hpp"
#include "textio/channels.hpp"

namespace output {

// Notes the shared numbers (RunTally::line_findings.shared_numbers), in the
// order of their first lines: " student 1002: lines 4 and 97", with ",
// the same answers" when all their records have the same codes. Due at the
// end of the reading, with the course file still open on its channel.
void find_shared_numbers(textio::ChannelTable& channels, coursefile::CourseValues& values, StudentCoding& coding);

}  // namespace output
