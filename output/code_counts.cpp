#include "output/code_counts.hpp"

#include <algorithm>
#include <cstring>

#include "textio/byte_vectors.hpp"

namespace output {

namespace {

using Row = PendingCodeCounts;

static_assert(coursefile::keyed_code == 0 && coursefile::option_a_code == 1 && coursefile::option_e_code == 5 &&
              coursefile::other_code == 6);

// The codes of one kind in sixteen positions: a lane of 0xFF for each.
template <char code>
[[gnu::always_inline]] inline textio::Bytes16 of_kind(textio::Bytes16 codes) {
  return textio::equal16(codes, textio::every16(static_cast<unsigned char>(code)));
}

// Counts the rows in use of the records whose total is `total`, sixteen
// positions at a time down all of them, and makes them "-" again. "-" is
// counted too, so that the codes of no kind are the rest.
void count_rows(PendingCodeCounts& pending, int total) {
  const int records = pending.records[static_cast<std::size_t>(total)];
  char* const rows = pending.codes.data() + static_cast<std::size_t>(total) * Row::rows * Row::row_size;
  for (int first = 0; first < pending.widest[static_cast<std::size_t>(total)]; first += 16) {
    textio::Bytes16 keyed{}, a{}, b{}, c{}, d{}, e{}, none{};  // a lane of 0xFF subtracted adds 1
    const char* at = rows + first;
    for (int row = 0; row < records; ++row, at += Row::row_size) {
      const textio::Bytes16 codes = textio::load16(at);
      keyed -= of_kind<'.'>(codes);
      a -= of_kind<'1'>(codes);
      b -= of_kind<'2'>(codes);
      c -= of_kind<'3'>(codes);
      d -= of_kind<'4'>(codes);
      e -= of_kind<'5'>(codes);
      none -= of_kind<'-'>(codes);
    }
    const textio::Bytes16 kinds[] = {keyed, a, b, c, d, e};
    for (int lane = 0; lane < 16 && first + lane < coursefile::checked_questions; ++lane) {
      const auto q = static_cast<std::size_t>(first + lane);
      auto& question = pending.counted[q];
      int others = records - none[lane];
      for (int kind = 0; kind < coursefile::other_code; ++kind) {
        const auto chosen = static_cast<std::uint64_t>(kinds[kind][lane]);
        question[static_cast<std::size_t>(kind)] += chosen;
        others -= kinds[kind][lane];
        // A keyed code at a keyed letter is part of the total: the rest
        // score leaves it out.
        const int own = kind == coursefile::keyed_code && pending.keyed_letters[q] != 0 ? 1 : 0;
        pending.rest_scores[q][static_cast<std::size_t>(kind)] += chosen * static_cast<std::uint64_t>(total - own);
      }
      question[coursefile::other_code] += static_cast<std::uint64_t>(others);
    }
  }
  std::memset(rows, '-', static_cast<std::size_t>(records) * Row::row_size);
  pending.records[static_cast<std::size_t>(total)] = 0;
  pending.widest[static_cast<std::size_t>(total)] = 0;
}

}  // namespace

void take_keyed_letters(PendingCodeCounts& pending, const coursefile::CourseValues& values) {
  for (int q = 1; q <= coursefile::checked_questions; ++q) {
    const std::string_view entry = coursefile::key_entry(values, q);
    const bool letter = entry.size() == 1 && entry[0] >= 'A' && entry[0] <= 'E';
    pending.keyed_letters[static_cast<std::size_t>(q - 1)] = letter ? static_cast<char>(0xFF) : 0;
  }
}

int put_codes(PendingCodeCounts& pending, const char* codes, int positions) {
  char* const row = code_row(pending);
  positions = std::min(positions, coursefile::checked_questions);
  // Sixteen at a time, the last sixteen again.
  int at = 0;
  for (; at + 16 <= positions; at += 16) textio::store16(row + at, textio::load16(codes + at));
  if (at < positions && positions >= 16) {
    textio::store16(row + positions - 16, textio::load16(codes + positions - 16));
  } else if (at < positions) {
    std::memcpy(row + at, codes + at, static_cast<std::size_t>(positions - at));
  }
  return positions;
}

void end_counted_record(PendingCodeCounts& pending, int positions) {
  positions = std::min(positions, coursefile::checked_questions);
  // The record's total, then its row among the rows of that total; the
  // row of the record being coded is "-" again.
  textio::Bytes16 keyed{};  // a lane of 0xFF subtracted adds 1
  for (int first = 0; first < positions; first += 16) {
    keyed -=
        of_kind<'.'>(textio::load16(pending.row.data() + first)) & textio::load16(pending.keyed_letters.data() + first);
  }
  const auto total = static_cast<std::size_t>(textio::byte_sum(keyed));
  char* const row =
      pending.codes.data() + (total * Row::rows + static_cast<std::size_t>(pending.records[total])) * Row::row_size;
  for (int first = 0; first < positions; first += 16) {
    textio::store16(row + first, textio::load16(pending.row.data() + first));
    textio::store16(pending.row.data() + first, textio::every16('-'));
  }
  pending.widest[total] = std::max(pending.widest[total], positions);
  if (++pending.records[total] == Row::rows) count_rows(pending, static_cast<int>(total));
}

void add_code_counts(PendingCodeCounts& pending, coursefile::RunTally& tally) {
  for (int total = 0; total < PendingCodeCounts::totals; ++total) {
    if (pending.records[static_cast<std::size_t>(total)] > 0) count_rows(pending, total);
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
