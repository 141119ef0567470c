// What the end-of-run report tells about the reading: counts that are never
// cut to 16 bits, the student records that raised a warning, and what the
// key check counts. Its size does not grow with the file: the first warned
// records are kept, the rest only counted, and the codes are counted per
// question.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "coursefile/number_entries.hpp"
#include "coursefile/options.hpp"

namespace coursefile {

constexpr std::size_t kept_warned_records = 20;
// A longer text from the course file (a student number, a key entry) is
// kept as its first bytes and "...": 20 records of a hostile file must not
// hold 20 copies of a huge field.
constexpr std::size_t kept_text_size = 40;

// The key check looks at questions 1 to 100, those the answer key holds.
constexpr int checked_questions = 100;

// The codes the key check counts at a question's position: "." (keyed),
// "1" to "5" (options A to E), and any other code but "-".
enum CodeKind { keyed_code, option_a_code, other_code = option_a_code + option_count, code_kinds };

// For the key check: the student records by the answer count their codes
// were written for (more than checked_questions counted as that many, none
// below 1), and per question the codes written at its position by kind. A
// question's "-" codes are the records that reach it less the codes
// counted there.
struct CodeCounts {
  std::array<std::uint64_t, checked_questions + 1> records_by_answers{};
  std::array<std::array<std::uint64_t, code_kinds>, checked_questions> codes{};  // [q - 1][kind]
  // The rest scores of the records counted per question and kind (".",
  // "1" to "5"): a record's rest score at question q is the number of its
  // other positions up to its codes' end whose code is "." and whose key
  // entry is one of A to E.
  std::array<std::array<std::uint64_t, other_code>, checked_questions> rest_scores{};  // [q - 1][kind]

  bool operator==(const CodeCounts&) const = default;
};

struct WarnedRecord {
  std::uint64_t line_number = 0;  // 1 for the course file's first line
  std::string student_number;     // field 2 trimmed, as the report shows it
  bool question_count = false;    // the answer count differed from the expected one
  std::int64_t answers = 0;
  std::int64_t expected = 0;
  // The header's question count when a header was read and the record was
  // compared with another count (the record before it): the report names it.
  std::optional<std::int64_t> header_questions{};
  bool multiple_version = false;  // a version student number

  bool operator==(const WarnedRecord&) const = default;
};

// A kind of finding about single lines of the course file (an empty sheet,
// an answer that is not one letter ...): the report shows the first
// kept_findings lines of each kind and counts the rest.
constexpr std::size_t kept_findings = 10;

struct KeptFindings {
  std::vector<std::string> lines;  // the first kept_findings, in file order, as the report shows them
  std::uint64_t left_out = 0;

  bool operator==(const KeptFindings&) const = default;
};

// The findings about student records and lines that the report names
// beside the warnings: what misleads a comparison of the students' codes.
struct LineFindings {
  KeptFindings shared_numbers;         // student numbers that two or more records hold
  KeptFindings empty_sheets;           // records with answer positions and no answer
  KeptFindings not_one_letter;         // records with an answer that is not one of a to e
  KeptFindings after_last_comma;       // records with text after their last comma
  KeptFindings comma_in_copied_field;  // records whose field 2 or 3, copied into the .dat line, holds a comma
  KeptFindings line_feeds_inside;      // lines of a CR file that hold a lone LF

  bool operator==(const LineFindings&) const = default;
};

// The records whose numbers are compared: the first so many.
constexpr std::size_t compared_numbers = 1048576;

struct RunTally {
  std::uint64_t lines_read = 0;
  bool byte_order_mark_skipped = false;  // the file starts with a UTF-8 byte-order mark, not read
  bool line_feeds_end_lines = false;     // a file of LF line ends, read as if each were CR LF
  std::uint64_t student_records = 0;
  bool header_read = false;
  std::int64_t declared_questions = 0;  // the last header record's numbers, rounded, not wrapped
  std::int64_t declared_students = 0;
  std::int64_t expected_answers = 0;  // the answer count the next student record is expected to have
  std::vector<WarnedRecord> warned;   // the first kept_warned_records, in file order
  std::uint64_t warned_left_out = 0;
  bool answer_key_read = false;
  // Student records read while no answer-key record had been: their codes
  // compare nothing with a key. The first one's line.
  std::uint64_t students_without_key = 0;
  std::uint64_t first_line_without_key = 0;
  int most_answers = 0;  // the most answer positions a student record's codes were written for
  CodeCounts code_counts;
  LineFindings line_findings;
  NumberEntries student_numbers;    // the records with a student number, the first compared_numbers
  bool numbers_past_limit = false;  // more records had one: they were not compared

  bool operator==(const RunTally&) const = default;
};

// A text from the course file as the report keeps it.
std::string kept_text(std::string_view text);

// Whether a finding of this kind is kept as a line: else it is only counted.
inline bool keeps_line(const KeptFindings& findings) { return findings.lines.size() < kept_findings; }

// Keeps the line while fewer than kept_findings are kept, else counts it.
void note_finding(KeptFindings& findings, std::string line);

// Keeps the record while fewer than kept_warned_records are kept, else counts it.
void note_warned_record(RunTally& tally, WarnedRecord record);

}  // namespace coursefile
