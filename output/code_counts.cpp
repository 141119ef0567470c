#include "output/code_counts.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "coursefile/options.hpp"
#include "textio/byte_vectors.hpp"

namespace output {

namespace {

static_assert(coursefile::option_a_code + coursefile::option_count == coursefile::other_code &&
              coursefile::other_code + 1 == coursefile::code_kinds);

// The code of each kind: "." (keyed), "1" to "5", another_code.
constexpr std::array<char, coursefile::code_kinds> kind_codes = [] {
  std::array<char, coursefile::code_kinds> codes{};
  codes[coursefile::keyed_code] = '.';
  for (int option = 0; option < coursefile::option_count; ++option) {
    codes[static_cast<std::size_t>(coursefile::option_a_code + option)] =
        coursefile::option_digits[static_cast<std::size_t>(option)];
  }
  codes[coursefile::other_code] = another_code;
  return codes;
}();

// The codes of one kind in sixteen positions: a lane of 0xFF for each.
[[gnu::always_inline]] inline textio::Bytes16 of_kind(char code, textio::Bytes16 codes) {
  return textio::equal16(codes, textio::every16(static_cast<unsigned char>(code)));
}

// Adds the counts of the records of `total` to counted and rest_scores,
// and empties them.
void add_total(PendingCodeCounts& pending, int total) {
  PendingCodeCounts::OfTotal& counts = pending.of_total[static_cast<std::size_t>(total)];
  for (std::size_t kind = 0; kind < coursefile::code_kinds; ++kind) {
    for (std::size_t q = 0; q < coursefile::checked_questions; ++q) {
      const auto chosen = static_cast<std::uint64_t>(counts.kinds[kind][q / 16][q % 16]);
      pending.counted[q][kind] += chosen;
      if (kind < coursefile::other_code) {
        // A keyed code at a keyed letter is part of the total: the rest
        // score leaves it out.
        const int own = kind == coursefile::keyed_code && pending.keyed_letters[q] != 0 ? 1 : 0;
        pending.rest_scores[q][kind] += chosen * static_cast<std::uint64_t>(total - own);
      }
    }
  }
  counts = {};
}

// A record's codes of positions 1 to 100 (or fewer), a sixteen at a time;
// in the last, those past its positions read as "-".
struct RecordCodes {
  std::array<textio::Bytes16, PendingCodeCounts::sixteens> sixteens;
  int count;  // of sixteens
};

RecordCodes record_codes(const char* codes, int positions) {
  positions = std::min(positions, coursefile::checked_questions);
  RecordCodes record{.sixteens = {}, .count = (positions + 15) / 16};
  if (record.count <= 0) return {.sixteens = {}, .count = 0};
  for (int s = 0; s < record.count; ++s) record.sixteens[static_cast<std::size_t>(s)] = textio::load16(codes + 16 * s);
  // 0xFF in the lanes of the last sixteen that the positions reach.
  static constexpr char lanes_below[32] = {'\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF',
                                           '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF'};
  const textio::Bytes16 in = textio::load16(lanes_below + 16 - (positions - 16 * (record.count - 1)));
  textio::Bytes16& last = record.sixteens[static_cast<std::size_t>(record.count - 1)];
  last = (last & in) | (textio::every16('-') & ~in);
  return record;
}

// Counts a record's codes among those of its total: its "." codes at keyed
// letters. The kinds are written out, so that each sixteen's counts are
// taken in a few steps: this runs for every sixteen codes of every record.
void count_record(PendingCodeCounts& pending, const RecordCodes& record) {
  textio::Bytes16 keyed{};  // a lane of 0xFF subtracted adds 1
  for (int s = 0; s < record.count; ++s) {
    const auto at = static_cast<std::size_t>(s);
    keyed -= of_kind('.', record.sixteens[at]) & textio::load16(pending.keyed_letters.data() + 16 * s);
  }
  const std::size_t total = textio::byte_sum(keyed);
  PendingCodeCounts::OfTotal& counts = pending.of_total[total];
  for (int s = 0; s < record.count; ++s) {
    const auto at = static_cast<std::size_t>(s);
    [&]<std::size_t... kind>(std::index_sequence<kind...>) {
      ((counts.kinds[kind][at] -= of_kind(kind_codes[kind], record.sixteens[at])), ...);
    }
    (std::make_index_sequence<coursefile::code_kinds>{});
  }
  if (++counts.records == textio::lane_count_most) add_total(pending, static_cast<int>(total));
}

}  // namespace

void take_keyed_letters(PendingCodeCounts& pending, const coursefile::CourseValues& values) {
  for (int q = 1; q <= coursefile::checked_questions; ++q) {
    const std::string_view entry = coursefile::key_entry(values, q);
    pending.keyed_letters[static_cast<std::size_t>(q - 1)] = coursefile::option_of(entry) ? static_cast<char>(0xFF) : 0;
  }
}

void count_codes(PendingCodeCounts& pending, const char* codes, int positions) {
  count_record(pending, record_codes(codes, positions));
}

void end_counted_record(PendingCodeCounts& pending, int positions) {
  RecordCodes record = record_codes(pending.row.data(), positions);
  // A one-byte code of no kind of its own (a digit, a letter ...) counts
  // as another_code.
  for (int s = 0; s < record.count; ++s) {
    textio::Bytes16& codes = record.sixteens[static_cast<std::size_t>(s)];
    textio::Bytes16 of_a_kind = of_kind('-', codes);
    for (const char code : kind_codes) of_a_kind |= of_kind(code, codes);
    codes = (codes & of_a_kind) | (textio::every16(another_code) & ~of_a_kind);
  }
  count_record(pending, record);
  pending.row.fill('-');
}

void add_code_counts(PendingCodeCounts& pending, coursefile::RunTally& tally) {
  for (int total = 0; total < PendingCodeCounts::totals; ++total) {
    if (pending.of_total[static_cast<std::size_t>(total)].records > 0) add_total(pending, total);
  }
  for (std::size_t q = 0; q < coursefile::checked_questions; ++q) {
    for (std::size_t kind = 0; kind < coursefile::code_kinds; ++kind) {
      tally.code_counts.codes[q][kind] += pending.counted[q][kind];
      pending.counted[q][kind] = 0;
    }
    for (std::size_t kind = 0; kind < coursefile::other_code; ++kind) {
      tally.code_counts.rest_scores[q][kind] += pending.rest_scores[q][kind];
      pending.rest_scores[q][kind] = 0;
    }
  }
}

}  // namespace output
