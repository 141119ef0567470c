/*
 * Words and notes the report's findings about single student records. A record is named by the
 * line last read and its trimmed student number, quoted texts are cut and cleaned, and
 * note_student_findings walks one student line field by field. Each finding goes through
 * note_finding, so each kind keeps only its first lines and counts the rest.
 */
#include "coursefile/record_findings.hpp"

#include <algorithm>
#include <cstring>

#include "coursefile/options.hpp"
#include "textio/strings.hpp"

namespace coursefile {

namespace {

// Uses tally.lines_read, so it names the right line only while that line is the last one read.
std::string record_of_last_line(const CourseValues& values, std::string_view student_number) {
  return record_named(values.tally.lines_read, kept_text(textio::trim(student_number)));
}

// The first answer that is not empty and not one letter a to e, and how
// many such the record holds.
struct OddAnswers {
  std::int64_t first = 0;  // its question; 0: none
  std::string_view answer;
  std::uint64_t count = 0;
};

}  // namespace

std::string record_named(std::uint64_t line_number, std::string_view student_number) {
  std::string text = " line " + std::to_string(line_number) + ", ";
  text += student_number.empty() ? "no student number" : "student " + std::string(student_number);
  return text;
}

std::string quoted_text(std::string_view text) {
  std::string shown = kept_text(text);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return "\"" + shown + "\"";
}

void note_comma_line(CourseValues& values, std::string_view field_2, std::string_view field_3) {
  // Field 2 is looked at first, so when both fields hold a comma only field 2 is quoted.
  const bool in_2 = field_2.find(textio::comma) != std::string_view::npos;
  note_finding(values.tally.line_findings.comma_in_copied_field,
               record_of_last_line(values, field_2) + ": field " + (in_2 ? "2 " : "3 ") +
                   quoted_text(in_2 ? field_2 : field_3) + " holds a comma");
}

void note_student_findings(std::string_view line, const textio::SplitLine& split, CourseValues& values) {
  const std::string_view student_number = textio::field_of(split, 2);
  note_comma_in_copied_field(values, student_number, textio::field_of(split, 3));
  // The fields one after another, none kept: a line may hold millions.
  const char* at = line.data();
  const char* const end = at + line.size();
  const auto never = [](char) { return false; };
  bool any_answer = false;
  OddAnswers odd;
  std::string_view last;
  // n counts fields from 1, so answer q is field fields_before_answers + q.
  for (std::int64_t n = 1;; ++n) {
    const char* const begin = textio::skip_blanks(at, end);
    // Only blanks after the last comma give an empty last field, so no after-last-comma finding
    // follows.
    const textio::FieldTaken field =
        begin < end ? textio::take_field(begin, end, never) : textio::FieldTaken{{}, end, false};
    const std::string_view value = textio::trim(field.value);
    if (field.after == end) {
      // The field after the last comma, read only when answers may stand
      // before it.
      if (n > fields_before_answers) last = value;
      break;
    }
    at = field.after + 1;
    if (n <= fields_before_answers || value.empty()) continue;
    any_answer = true;
    // One letter A to E, in either case, is a proper answer; "f" or "ab" is odd.
    if (value.size() == 1 && is_option_letter(upper_option(value[0]))) continue;
    // Only the first odd answer is quoted; the others only add to the ", and N more" count.
    if (odd.count++ == 0) {
      odd.first = n - fields_before_answers;
      odd.answer = value;
    }
  }
  LineFindings& found = values.tally.line_findings;
  // An empty sheet needs answer positions (more separators than fields before answers), every one
  // of them empty.
  if (split.separators > fields_before_answers && !any_answer) {
    note_finding(found.empty_sheets, record_of_last_line(values, student_number) + ": no answers");
  }
  if (odd.count > 0) {
    std::string text = record_of_last_line(values, student_number) + ": question " + std::to_string(odd.first) +
                       " answered " + quoted_text(odd.answer);
    if (odd.count > 1) text += ", and " + std::to_string(odd.count - 1) + " more";
    note_finding(found.not_one_letter, std::move(text));
  }
  if (!last.empty()) {
    note_finding(found.after_last_comma, record_of_last_line(values, student_number) + ": " + quoted_text(last) +
                                             " after the last comma is not read");
  }
}

void note_line_feed_inside(CourseValues& values, std::string_view line, char line_end_byte) {
  // A lone LF can only be noted when the file is read with CR line ends; a line is noted once,
  // however many it holds.
  if (line_end_byte != '\r' || std::memchr(line.data(), '\n', line.size()) == nullptr) return;
  note_finding(values.tally.line_findings.line_feeds_inside,
               " line " + std::to_string(values.tally.lines_read) + " holds a LF that does not end it");
}

}  // namespace coursefile
