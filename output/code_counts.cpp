#include "output/code_counts.hpp"

#include <algorithm>
#include <array>
#include <cstring>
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

// Sixteen positions' counts and rest scores, widened from their bytes in
// one step each: adding up a total's bytes runs once for every total of
// every course file, as often as the records of a small class are counted.
using Halves16 = std::uint16_t __attribute__((vector_size(16 * sizeof(std::uint16_t))));
using Words16 = std::uint32_t __attribute__((vector_size(16 * sizeof(std::uint32_t))));
using Wide16 = std::uint64_t __attribute__((vector_size(16 * sizeof(std::uint64_t))));

// Adds bytes[lane] * times[lane] to to[lane] in sixteen lanes, widened a
// step at a time, which compilers do in whole vectors. (A vector wider
// than sixteen bytes is passed by reference: by value, how it is passed
// would depend on the instruction sets a caller was compiled for.)
[[gnu::always_inline]] inline void add_widened(std::uint64_t* to, textio::Bytes16 bytes, const Halves16& times) {
  const Halves16 product = __builtin_convertvector(bytes, Halves16) * times;
  Wide16 sum;
  std::memcpy(&sum, to, sizeof sum);
  sum += __builtin_convertvector(__builtin_convertvector(product, Words16), Wide16);
  std::memcpy(to, &sum, sizeof sum);
}

// Adds the counts of the records of `total` to counted and rest_scores,
// and empties them. Sixteens where the total's records wrote no code of a
// kind are passed over: in a class of fewer questions, or for a kind few
// write, most are.
void add_total(PendingCodeCounts& pending, int total) {
  PendingCodeCounts::OfTotal& counts = pending.of_total[static_cast<std::size_t>(total)];
  // A record's count times its total is at most 255 * 100: a lane of 16 bits.
  static_assert(textio::lane_count_most * coursefile::checked_questions <= 0xFFFF);
  const Halves16 score = Halves16{} + static_cast<std::uint16_t>(total);
  const Halves16 once = Halves16{} + 1;
  for (std::size_t s = 0; s < PendingCodeCounts::sixteens; ++s) {
    // A keyed code at a keyed letter is part of the total: the rest score
    // leaves it out.
    const textio::Bytes16 own = textio::load16(pending.keyed_letters.data() + 16 * s) & textio::every16(1);
    const Halves16 keyed_score = score - __builtin_convertvector(own, Halves16);
    for (std::size_t kind = 0; kind < coursefile::code_kinds; ++kind) {
      const textio::Bytes16 sixteen = counts.kinds[kind][s];
      if (!textio::any_set(~textio::equal16(sixteen, textio::Bytes16{}))) continue;
      add_widened(pending.counted[kind].data() + 16 * s, sixteen, once);
      if (kind == coursefile::other_code) continue;
      add_widened(pending.rest_scores[kind].data() + 16 * s, sixteen,
                  kind == coursefile::keyed_code ? keyed_score : score);
    }
  }
  counts = {};
}

void add_pending_totals(PendingCodeCounts& pending) {
  for (int total = 0; total < PendingCodeCounts::totals; ++total) {
    if (pending.of_total[static_cast<std::size_t>(total)].records > 0) add_total(pending, total);
  }
}

// A record's codes of positions 1 to 100 (or fewer), a sixteen at a time;
// in the last, those past its positions read as "-".
struct RecordCodes {
  const char* codes;
  int sixteens;
  textio::Bytes16 last_reached;  // 0xFF in the lanes of the last sixteen that the positions reach
};

RecordCodes record_codes(const char* codes, int positions) {
  positions = std::max(0, std::min(positions, coursefile::checked_questions));
  const int sixteens = (positions + 15) / 16;
  static constexpr char lanes_below[32] = {'\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF',
                                           '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF'};
  return {codes, sixteens, textio::load16(lanes_below + 16 - (positions - 16 * (sixteens - 1)))};
}

[[gnu::always_inline]] inline textio::Bytes16 sixteen_of(const RecordCodes& record, int sixteen) {
  const textio::Bytes16 codes = textio::load16(record.codes + 16 * sixteen);
  if (sixteen + 1 < record.sixteens) return codes;
  return (codes & record.last_reached) | (textio::every16('-') & ~record.last_reached);
}

// Counts a record's codes of the first `kinds` kinds among those of its
// total: its "." codes at keyed letters. The kinds are written out, so that
// each sixteen's counts are taken in a few steps: this runs for every
// sixteen codes of every record.
template <std::size_t kinds>
void count_record(PendingCodeCounts& pending, const RecordCodes& record) {
  textio::Bytes16 keyed{};  // a lane of 0xFF subtracted adds 1
  for (int s = 0; s < record.sixteens; ++s) {
    keyed -= of_kind('.', sixteen_of(record, s)) & textio::load16(pending.keyed_letters.data() + 16 * s);
  }
  const std::size_t total = textio::byte_sum(keyed);
  PendingCodeCounts::OfTotal& counts = pending.of_total[total];
  for (int s = 0; s < record.sixteens; ++s) {
    const textio::Bytes16 codes = sixteen_of(record, s);
    const auto at = static_cast<std::size_t>(s);
    [&]<std::size_t... kind>(std::index_sequence<kind...>) {
      ((counts.kinds[kind][at] -= of_kind(kind_codes[kind], codes)), ...);
    }
    (std::make_index_sequence<kinds>{});
  }
  if (++counts.records == textio::lane_count_most) add_total(pending, static_cast<int>(total));
}

}  // namespace

void take_keyed_letters(PendingCodeCounts& pending, const coursefile::CourseValues& values) {
  // The totals pending were taken under the key before: added up with its
  // letters, each record's own "." left out as its total was counted.
  add_pending_totals(pending);
  for (int q = 1; q <= coursefile::checked_questions; ++q) {
    const std::string_view entry = coursefile::key_entry(values, q);
    pending.keyed_letters[static_cast<std::size_t>(q - 1)] = coursefile::option_of(entry) ? static_cast<char>(0xFF) : 0;
  }
}

void count_codes(PendingCodeCounts& pending, const char* codes, int positions) {
  // No code of the one pass is another_code: its kind is left uncounted.
  count_record<coursefile::other_code>(pending, record_codes(codes, positions));
}

void end_counted_record(PendingCodeCounts& pending, int positions) {
  char* const row = pending.row.data();
  // A one-byte code of no kind of its own (a digit, a letter ...) counts
  // as another_code.
  for (int at = 0; at < PendingCodeCounts::row_size; at += 16) {
    const textio::Bytes16 codes = textio::load16(row + at);
    textio::Bytes16 of_a_kind = of_kind('-', codes);
    for (const char code : kind_codes) of_a_kind |= of_kind(code, codes);
    textio::store16(row + at, (codes & of_a_kind) | (textio::every16(another_code) & ~of_a_kind));
  }
  count_record<coursefile::code_kinds>(pending, record_codes(row, positions));
  pending.row.fill('-');
}

void add_code_counts(PendingCodeCounts& pending, coursefile::RunTally& tally) {
  add_pending_totals(pending);
  for (std::size_t q = 0; q < coursefile::checked_questions; ++q) {
    for (std::size_t kind = 0; kind < coursefile::code_kinds; ++kind) {
      tally.code_counts.codes[q][kind] += pending.counted[kind][q];
    }
    for (std::size_t kind = 0; kind < coursefile::other_code; ++kind) {
      tally.code_counts.rest_scores[q][kind] += pending.rest_scores[kind][q];
    }
  }
  pending.counted = {};
  pending.rest_scores = {};
}

}  // namespace output
