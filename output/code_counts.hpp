// What the key check counts while answers are coded: the codes written at
// each question's position, by kind (coursefile::CodeKind), and the rest
// scores of those who wrote them. Both ways of coding put each student
// record's codes for questions 1 to 100 in a row of their own, one byte per
// position, and end it with end_counted_record, which counts the record's
// keyed codes (its total: "." where the key entry is one of A to E) and
// moves the row to the rows of records with that total. Every 255 records
// of one total (a byte vector's lane counts as many), and at the end of the reading, those rows are counted a
// column of sixteen positions at a time, down all rows; a count times the
// total is the rest scores of those records. Counting so costs the one pass
// a copy of its codes and a few vector steps per sixteen codes of each
// record, with no counter stored per record.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "coursefile/course_values.hpp"
#include "coursefile/run_tally.hpp"
#include "textio/byte_vectors.hpp"

namespace output {

struct PendingCodeCounts {
  static constexpr int rows = textio::lane_count_most;  // a byte counts as many records
  // Questions 1 to 100, and room to a whole sixteen.
  static constexpr int row_size = (coursefile::checked_questions + 15) / 16 * 16;
  static constexpr int totals = coursefile::checked_questions + 1;  // a record's total: 0 to 100
  // The row of the record being coded, a byte per position: the code when
  // it is one byte long, another_code for a longer one, "-" where the
  // record has none.
  std::array<char, row_size> row;
  // 0xFF at the positions whose key entry is one of A to E: a "." there
  // adds to the record's total.
  std::array<char, row_size> keyed_letters{};
  // Rows of the records of each total, made when a record first has it.
  std::array<std::unique_ptr<char[]>, totals> rows_of_total;
  std::array<int, totals> records{};  // rows in use, per total
  std::array<int, totals> widest{};   // the most positions a row in use holds, per total
  decltype(coursefile::CodeCounts::codes) counted{};
  decltype(coursefile::CodeCounts::rest_scores) rest_scores{};

  PendingCodeCounts() { row.fill('-'); }
};

// The byte that stands for a code longer than one byte: no kind of its own.
constexpr char another_code = 'x';

// The row for the codes of the record being coded, all "-".
inline char* code_row(PendingCodeCounts& pending) { return pending.row.data(); }

// Takes the run's answer key: due after every answer-key record.
void take_keyed_letters(PendingCodeCounts& pending, const coursefile::CourseValues& values);

// Counts a record whose codes of positions 1 to `positions` are one byte
// each, one after another from `codes`: the one pass's, which puts them
// straight among the rows of its total.
void count_codes(PendingCodeCounts& pending, const char* codes, int positions);

// The record's row (code_row) holds its codes at positions 1 to
// `positions` (at most 100): counts it.
void end_counted_record(PendingCodeCounts& pending, int positions);

// Puts the counts into the tally and empties the rows: due at the end of the
// reading.
void add_code_counts(PendingCodeCounts& pending, coursefile::RunTally& tally);

}  // namespace output
