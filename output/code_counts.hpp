// What the key check counts while answers are coded: the codes written at
// each question's position, by kind (coursefile::CodeKind), and the rest
// scores of those who wrote them. A record's rest score at a question is
// its total (its "." codes where the key entry is one of A to E) less its
// own keyed code there, so the rest scores of the records of one total are
// their count times that total: the codes are counted per total, a byte per
// position and kind for each total, and a count times its total is added to
// the rest scores when the byte is full (lane_count_most records of that
// total) and at the end of the reading. Counting so costs the one pass a
// few vector steps per sixteen codes of each record, in memory that does
// not grow with the class.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "coursefile/course_values.hpp"
#include "coursefile/run_tally.hpp"
#include "textio/byte_vectors.hpp"

namespace output {

struct PendingCodeCounts {
  // Questions 1 to 100, and room to a whole sixteen.
  static constexpr int row_size = (coursefile::checked_questions + 15) / 16 * 16;
  static constexpr int sixteens = row_size / 16;
  static constexpr int totals = coursefile::checked_questions + 1;  // a record's total: 0 to 100
  // The row of the record being coded by the general way, a byte per
  // position: the code when it is one byte long, another_code for a longer
  // one, "-" where the record has none.
  std::array<char, row_size> row;
  // 0xFF at the positions whose key entry is one of A to E: a "." there
  // adds to the record's total.
  std::array<char, row_size> keyed_letters{};
  // The codes of the records of one total not yet added to counted: per
  // kind, a byte per position (a lane of 0xFF subtracted adds 1).
  struct OfTotal {
    std::array<std::array<textio::Bytes16, sixteens>, coursefile::code_kinds> kinds{};
    int records = 0;
  };
  std::vector<OfTotal> of_total = std::vector<OfTotal>(totals);
  // What the full bytes added up to: per kind, a count per position, laid
  // out as the bytes are, so that adding a total's bytes is one run through
  // memory in order, not a jump per byte (a total fills its bytes every
  // lane_count_most records).
  std::array<std::array<std::uint64_t, row_size>, coursefile::code_kinds> counted{};
  std::array<std::array<std::uint64_t, row_size>, coursefile::other_code> rest_scores{};

  PendingCodeCounts() { row.fill('-'); }
};

// The byte that stands for a code longer than one byte, and in the counts
// for any code of no kind of its own.
constexpr char another_code = 'x';

// The row for the codes of the record being coded, all "-".
inline char* code_row(PendingCodeCounts& pending) { return pending.row.data(); }

// Takes the run's answer key: due after every answer-key record.
void take_keyed_letters(PendingCodeCounts& pending, const coursefile::CourseValues& values);

// Counts a record whose codes of positions 1 to `positions` are one byte
// each, "." or "1" to "5" or "-", one after another from `codes`: the one
// pass's, straight from its .dat line. The bytes after them up to a whole
// sixteen (at most 15 more) must be there to read, whatever they hold.
void count_codes(PendingCodeCounts& pending, const char* codes, int positions);

// The record's row (code_row) holds its codes at positions 1 to
// `positions` (at most 100): counts it, and makes the row "-" again.
void end_counted_record(PendingCodeCounts& pending, int positions);

// Puts the counts into the tally and empties them: due at the end of the
// reading.
void add_code_counts(PendingCodeCounts& pending, coursefile::RunTally& tally);

}  // namespace output
