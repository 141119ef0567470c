#include "output/code_counts.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace output {
namespace {

using coursefile::checked_questions;

// The counts and rest scores of records, taken one record and one position
// at a time as the key check defines them.
coursefile::CodeCounts counted_by_hand(const std::vector<std::string>& records,
                                       const coursefile::CourseValues& values) {
  coursefile::CodeCounts counts;
  for (const std::string& codes : records) {
    const std::size_t positions = std::min<std::size_t>(codes.size(), checked_questions);
    const auto keyed_letter = [&](std::size_t q) {
      return coursefile::option_of(coursefile::key_entry(values, static_cast<int>(q + 1))).has_value();
    };
    std::uint64_t total = 0;
    for (std::size_t q = 0; q < positions; ++q) total += codes[q] == '.' && keyed_letter(q) ? 1 : 0;
    for (std::size_t q = 0; q < positions; ++q) {
      const char code = codes[q];
      if (code == '-') continue;
      const std::size_t digit = coursefile::option_digits.find(code);
      std::size_t kind = coursefile::other_code;
      if (code == '.') kind = coursefile::keyed_code;
      if (digit != std::string_view::npos) kind = coursefile::option_a_code + digit;
      ++counts.codes[q][kind];
      if (kind != coursefile::other_code)
        counts.rest_scores[q][kind] += total - (code == '.' && keyed_letter(q) ? 1 : 0);
    }
  }
  return counts;
}

// A key of letters in both cases' places, with entries that are no letter
// A to E (empty, two letters, a digit), whose "." codes add to no total.
coursefile::CourseValues key_values() {
  coursefile::CourseValues values;
  const char* const entries[] = {"A", "B", "C", "", "D", "E", "AB", "A", "7", "C", "B"};
  for (int q = 1; q <= checked_questions; ++q) values.answer_key[static_cast<std::size_t>(q)] = entries[q % 11];
  return values;
}

// Records of every length around the sixteens and past 100 positions, of
// codes drawn from "." "1" to "5" "-", so many of some totals that their
// bytes fill more than once; the one pass's and the general way's counts
// alike, the general way's with one-byte codes of no kind too.
TEST(CodeCounts, AgreeWithCountingByHand) {
  const coursefile::CourseValues values = key_values();
  std::uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  struct Way {
    const char* name;
    std::string kinds;
    bool one_pass;
  };
  for (const Way& way : {Way{"one pass", ".12345-", true}, Way{"general way", ".12345-x7a.-", false}}) {
    PendingCodeCounts pending;
    take_keyed_letters(pending, values);
    std::vector<std::string> records;
    for (const int positions : {0, 1, 15, 16, 17, 31, 40, 99, 100, 101, 130}) {
      for (int r = 0; r < 300; ++r) {
        std::string codes(static_cast<std::size_t>(positions), '.');
        // The first 280 of each length alike: their total's bytes fill.
        for (char& code : codes) code = r < 280 && positions > 20 ? '.' : way.kinds[next() % way.kinds.size()];
        records.push_back(codes);
      }
    }
    for (const std::string& codes : records) {
      const int positions = static_cast<int>(codes.size());
      if (way.one_pass) {
        // After the codes, bytes that must count nowhere, up to a sixteen and more.
        std::string line = codes + std::string(32, '.');
        count_codes(pending, line.data(), positions);
      } else {
        std::memcpy(code_row(pending), codes.data(), std::min<std::size_t>(codes.size(), checked_questions));
        end_counted_record(pending, positions);
      }
    }
    coursefile::RunTally tally;
    add_code_counts(pending, tally);
    const coursefile::CodeCounts expected = counted_by_hand(records, values);
    EXPECT_EQ(tally.code_counts.codes, expected.codes) << way.name;
    EXPECT_EQ(tally.code_counts.rest_scores, expected.rest_scores) << way.name;
    // Emptied: counting again adds nothing.
    add_code_counts(pending, tally);
    EXPECT_EQ(tally.code_counts.codes, expected.codes) << way.name;
    EXPECT_EQ(std::string(code_row(pending), PendingCodeCounts::row_size),
              std::string(PendingCodeCounts::row_size, '-'));
  }
}

// Records counted under one key and then another: each record's own "."
// is left out of its rest score by the letters of the key it was counted
// under, whichever key the reading ends with.
TEST(CodeCounts, ARecordsOwnCodeGoesByTheKeyItWasCountedUnder) {
  coursefile::CourseValues values = key_values();  // question 1: "B", a letter
  PendingCodeCounts pending;
  take_keyed_letters(pending, values);
  const std::string codes = "." + std::string(39, '.') + std::string(32, '.');
  for (int r = 0; r < 3; ++r) count_codes(pending, codes.data(), 40);
  const coursefile::CodeCounts first = counted_by_hand({3, codes.substr(0, 40)}, values);
  values.answer_key[1] = "";  // question 1: no letter now
  take_keyed_letters(pending, values);
  coursefile::RunTally tally;
  add_code_counts(pending, tally);
  EXPECT_EQ(tally.code_counts.rest_scores, first.rest_scores);
  EXPECT_EQ(tally.code_counts.codes, first.codes);
}

}  // namespace
}  // namespace output
