// What the report names about single student records and lines beside the
// warnings: the records that most mislead a comparison of the students'
// codes (an empty sheet, an answer that is not one letter, text after the
// last comma, a comma in a field copied into the .dat line) and the lines
// of a CR file that a lone LF joins. Both ways of reading note them in the
// same words (RunTally::line_findings).
#pragma once

#include <cstdint>
#include <cstring>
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

// Notes the findings of the student record on the line last read: an empty
// sheet, answers that are not one letter, text after the last comma, a
// comma in field 2 or 3. split holds at least the line's fields 1 to 3 and
// its separator count.
void note_student_findings(std::string_view line, const textio::SplitLine& split, CourseValues& values);

// The line of a record whose field 2 or 3 holds a comma.
void note_comma_line(CourseValues& values, std::string_view field_2, std::string_view field_3);

// Notes a record whose field 2 or 3 (as copied into the .dat line) holds a
// comma. Inline: on some sheets every record's name holds one.
inline void note_comma_found(CourseValues& values, std::string_view field_2, std::string_view field_3) {
  KeptFindings& findings = values.tally.line_findings.comma_in_copied_field;
  if (keeps_line(findings)) {
    note_comma_line(values, field_2, field_3);
  } else {
    ++findings.left_out;
  }
}

// The same, if one of them holds a comma.
inline void note_comma_in_copied_field(CourseValues& values, std::string_view field_2, std::string_view field_3) {
  if (field_2.find(textio::comma) != std::string_view::npos || field_3.find(textio::comma) != std::string_view::npos) {
    note_comma_found(values, field_2, field_3);
  }
}

// The hash the check of shared numbers finds equal numbers by: equal
// numbers have equal hashes; records of equal hashes are read again and
// their numbers compared byte by byte. A word at a time, each mixed in by
// a multiplication: a student number is a word or two long, and every
// record's is hashed. The high half of the last product is kept, the best
// mixed.
inline std::uint32_t number_hash(std::string_view number) {
  constexpr std::uint64_t mix = 0xFF51AFD7ED558CCDu;
  const char* const at = number.data();
  const std::size_t size = number.size();
  std::uint64_t hash = 0x9E3779B97F4A7C15u ^ size;
  const auto add = [&hash](std::uint64_t word) {
    hash = (hash ^ word) * mix;
    hash ^= hash >> 29;
  };
  if (size >= 8) {
    std::uint64_t word;
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
      std::memcpy(&word, at + i, 8);
      add(word);
    }
    std::memcpy(&word, at + size - 8, 8);  // the last eight again
    add(word);
  } else if (size >= 4) {
    std::uint32_t head;
    std::uint32_t tail;
    std::memcpy(&head, at, 4);
    std::memcpy(&tail, at + size - 4, 4);
    add(head | std::uint64_t{tail} << 32);
  } else {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < size; ++i) word = word << 8 | static_cast<unsigned char>(at[i]);
    add(word);
  }
  return static_cast<std::uint32_t>(hash >> 32);
}

// Notes the number of the student record on the line last read, which
// starts at `offset` in the course file, for the check of shared numbers:
// an empty one is not compared, nor any past the first compared_numbers.
inline void note_student_number(RunTally& tally, std::string_view trimmed_number, std::uint64_t offset) {
  if (trimmed_number.empty()) return;
  if (tally.student_numbers.size() == compared_numbers) {
    tally.numbers_past_limit = true;
    return;
  }
  tally.student_numbers.push_back({number_hash(trimmed_number), offset});
}

// Notes the line last read when it holds a lone LF in a file read with CR
// line ends.
void note_line_feed_inside(CourseValues& values, std::string_view line, char line_end_byte);

}  // namespace coursefile
