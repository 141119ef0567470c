#include "output/code_counts.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "coursefile/options.hpp"
#include "textio/byte_vectors.hpp"

namespace output {

namespace {

using Row = PendingCodeCounts;

static_assert(coursefile::option_a_code + coursefile::option_count == coursefile::other_code);

// The codes of one kind in sixteen positions: a lane of 0xFF for each.
[[gnu::always_inline]] inline textio::Bytes16 of_kind(char code, textio::Bytes16 codes) {
  return textio::equal16(codes, textio::every16(static_cast<unsigned char>(code)));
}

// Counts the rows in use of the records whose total is `total`, sixteen
// positions at a time down all of them, and makes them "-" again. "-" is
// counted too, so that the codes of no kind are the rest.
void count_rows(PendingCodeCounts& pending, int total) {
  const int records = pending.records[static_cast<std::size_t>(total)];
  char* const rows = pending.rows_of_total[static_cast<std::size_t>(total)].get();
  for (int first = 0; first < pending.widest[static_cast<std::size_t>(total)]; first += 16) {
    // Per kind, a lane of 0xFF subtracted adds 1.
    std::array<textio::Bytes16, coursefile::other_code> kinds{};
    textio::Bytes16 none{};
    const char* at = rows + first;
    for (int row = 0; row < records; ++row, at += Row::row_size) {
      const textio::Bytes16 codes = textio::load16(at);
      kinds[coursefile::keyed_code] -= of_kind('.', codes);
      for (int option = 0; option < coursefile::option_count; ++option) {
        kinds[static_cast<std::size_t>(coursefile::option_a_code + option)] -=
            of_kind(coursefile::option_digits[static_cast<std::size_t>(option)], codes);
      }
      none -= of_kind('-', codes);
    }
    for (int lane = 0; lane < 16 && first + lane < coursefile::checked_questions; ++lane) {
      const auto q = static_cast<std::size_t>(first + lane);
      auto& question = pending.counted[q];
      int others = records - none[lane];
      for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
        const auto chosen = static_cast<std::uint64_t>(kinds[kind][lane]);
        question[kind] += chosen;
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

// The next row of the records of `total`, "-" throughout.
[[gnu::noinline]] void make_rows(std::unique_ptr<char[]>& rows) {
  rows.reset(new char[Row::rows * Row::row_size]);
  std::memset(rows.get(), '-', Row::rows * Row::row_size);
}

inline char* row_of_total(PendingCodeCounts& pending, std::size_t total) {
  std::unique_ptr<char[]>& rows = pending.rows_of_total[total];
  if (!rows) [[unlikely]]
    make_rows(rows);
  return rows.get() + static_cast<std::size_t>(pending.records[total]) * Row::row_size;
}

// A row of the records of `total`, holding `positions` codes, is filled.
inline void end_row(PendingCodeCounts& pending, std::size_t total, int positions) {
  pending.widest[total] = std::max(pending.widest[total], positions);
  if (++pending.records[total] == Row::rows) count_rows(pending, static_cast<int>(total));
}

}  // namespace

void take_keyed_letters(PendingCodeCounts& pending, const coursefile::CourseValues& values) {
  for (int q = 1; q <= coursefile::checked_questions; ++q) {
    const std::string_view entry = coursefile::key_entry(values, q);
    pending.keyed_letters[static_cast<std::size_t>(q - 1)] = coursefile::option_of(entry) ? static_cast<char>(0xFF) : 0;
  }
}

void count_codes(PendingCodeCounts& pending, const char* codes, int positions) {
  positions = std::min(positions, coursefile::checked_questions);
  if (positions < 16) {
    // Too few for a vector: through the row of the record being coded.
    std::memcpy(pending.row.data(), codes, static_cast<std::size_t>(positions));
    end_counted_record(pending, positions);
    return;
  }
  // Sixteen at a time, then the last sixteen again, of whose keyed codes
  // those counted already are left out; then the codes are copied, the
  // same way, into a row of their total.
  const int whole = positions & ~15;
  const int last = positions - 16;
  const char* const letters = pending.keyed_letters.data();
  textio::Bytes16 keyed{};  // a lane of 0xFF subtracted adds 1
  for (int at = 0; at < whole; at += 16) {
    keyed -= of_kind('.', textio::load16(codes + at)) & textio::load16(letters + at);
  }
  if (whole < positions) {
    static constexpr char from_lane[32] = {0,      0,      0,      0,      0,      0,      0,      0,
                                           0,      0,      0,      0,      0,      0,      0,      0,
                                           '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF',
                                           '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF'};
    keyed -= of_kind('.', textio::load16(codes + last)) & textio::load16(letters + last) &
             textio::load16(from_lane + 16 - (whole - last));
  }
  const auto total = static_cast<std::size_t>(textio::byte_sum(keyed));
  char* const row = row_of_total(pending, total);
  for (int at = 0; at < whole; at += 16) textio::store16(row + at, textio::load16(codes + at));
  if (whole < positions) textio::store16(row + last, textio::load16(codes + last));
  end_row(pending, total, positions);
}

void end_counted_record(PendingCodeCounts& pending, int positions) {
  positions = std::min(positions, coursefile::checked_questions);
  // The record's total, then its row among the rows of that total; the
  // row of the record being coded is "-" again.
  textio::Bytes16 keyed{};  // a lane of 0xFF subtracted adds 1
  for (int first = 0; first < positions; first += 16) {
    keyed -=
        of_kind('.', textio::load16(pending.row.data() + first)) & textio::load16(pending.keyed_letters.data() + first);
  }
  const auto total = static_cast<std::size_t>(textio::byte_sum(keyed));
  char* const row = row_of_total(pending, total);
  for (int first = 0; first < positions; first += 16) {
    textio::store16(row + first, textio::load16(pending.row.data() + first));
    textio::store16(pending.row.data() + first, textio::every16('-'));
  }
  end_row(pending, total, positions);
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
