// What the report names about single student records and lines beside the
// warnings: the records that most mislead a comparison of the students'
// codes (an empty sheet, an answer that is not one letter, text after the
// last comma, a comma in a field copied into the .dat line) and the lines
// of a CR file that a lone LF joins. Both ways of reading note them in the
// same words (RunTally::line_findings).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "coursefile/course_values.hpp"
#include "textio/fields.hpp"

namespace coursefile {

// " line 12, student 1011", or " line 12, no student number": a record as
// the report names it, by its trimmed field 2 as kept_text keeps it.
std::string record_named(std::uint64_t line_number, std::string_view student_number);

// A text from the course file as a finding quotes it: cut as kept_text
// cuts it, each control byte shown as '?'.
std::string quoted_text(std::string_view text);

// Whether a one-byte answer is one of a to e in either case.
inline bool is_option_letter(char c) { return (c >= 'a' && c <= 'e') || (c >= 'A' && c <= 'E'); }

// Notes the findings of the student record on the line last read: an empty
// sheet, answers that are not one letter, text after the last comma, a
// comma in field 2 or 3. split holds at least the line's fields 1 to 3 and
// its separator count.
void note_student_findings(std::string_view line, const textio::SplitLine& split, CourseValues& values);

// Notes a record whose field 2 or 3 (as copied into the .dat line) holds a
// comma, if one does: the one pass's part of the above.
void note_comma_in_copied_field(CourseValues& values, std::string_view field_2, std::string_view field_3);

// Notes the line last read when it holds a lone LF in a file read with CR
// line ends.
void note_line_feed_inside(CourseValues& values, std::string_view line, char line_end_byte);

}  // namespace coursefile
