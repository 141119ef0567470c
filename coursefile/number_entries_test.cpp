#include "coursefile/number_entries.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace coursefile {
namespace {

// Every entry reads back as kept, one at a time and all in one pass,
// across blocks, with offsets as far from the one before as a distance
// holds and farther (a line of 64 KiB or more, of more than 4 GiB, between
// two records) or before it.
TEST(NumberEntries, ReadBackAsKeptWhateverTheOffsets) {
  constexpr std::uint64_t gib = std::uint64_t{1} << 30;
  std::vector<NumberEntry> kept;
  for (std::size_t i = 0; i < NumberEntries::block_size + 10; ++i) {
    kept.push_back({static_cast<std::uint32_t>(i * 2654435761u), 100 * i});
  }
  kept[3].offset = 5 * gib;                        // far from the one before
  kept[4].offset = 5 * gib + 1;                    // near it
  kept[5].offset = 4 * gib - 2;                    // before it
  kept[6].offset = kept[5].offset + 0xFFFE;        // the farthest a distance holds
  kept[7].offset = kept[6].offset + 0xFFFF;        // one more: kept aside
  kept[NumberEntries::block_size + 1].offset = 1;  // before the block's first
  kept[NumberEntries::block_size + 2].offset = 100 * (NumberEntries::block_size + 2) + 6 * gib;
  NumberEntries entries;
  for (const NumberEntry& entry : kept) entries.push_back(entry);
  ASSERT_EQ(entries.size(), kept.size());
  std::vector<std::size_t> every(kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) every[i] = i;
  const std::vector<std::uint64_t> offsets = entries.offsets_at(every);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(entries[i], kept[i]) << i;
    EXPECT_EQ(offsets[i], kept[i].offset) << i;
  }
  EXPECT_EQ(entries.offsets_at({7, 7, NumberEntries::block_size + 2}),
            (std::vector<std::uint64_t>{kept[7].offset, kept[7].offset, kept[NumberEntries::block_size + 2].offset}));
  // Aside: entries 3, 5, 7 and 8 (before 7), and the three of the second
  // block after its first.
  EXPECT_EQ(entries.far_count(), 7u);
}

// A class large enough that its blocks are taken many at once: every entry
// reads back across the bounds of that memory, and a copy is equal, goes
// on by itself and leaves the original as it was.
TEST(NumberEntries, ALargeClassReadsBackAndCopies) {
  constexpr std::size_t count = 100 * NumberEntries::block_size + 7;
  const auto hash = [](std::size_t i) { return static_cast<std::uint32_t>(i * 2654435761u); };
  NumberEntries entries;
  for (std::size_t i = 0; i < count; ++i) entries.push_back({hash(i), 300 * i + i % 5});
  std::vector<std::size_t> every(count);
  for (std::size_t i = 0; i < count; ++i) every[i] = i;
  const std::vector<std::uint64_t> offsets = entries.offsets_at(every);
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < count; ++i) wrong += entries.hash_at(i) != hash(i) || offsets[i] != 300 * i + i % 5;
  EXPECT_EQ(wrong, 0u);

  NumberEntries copy = entries;
  EXPECT_EQ(copy, entries);
  copy.push_back({1, 300 * count});
  EXPECT_NE(copy, entries);
  NumberEntries other;
  other = copy;
  EXPECT_EQ(other, copy);
  NumberEntries moved = std::move(copy);
  moved.push_back({2, 300 * count + 1});
  EXPECT_EQ(moved.size(), count + 2);
  EXPECT_EQ(moved[count + 1], (NumberEntry{2, 300 * count + 1}));
  // What was moved from holds nothing, and what it keeps next is its own.
  EXPECT_EQ(copy.size(), 0u);  // NOLINT(bugprone-use-after-move)
  copy.push_back({3, 5});
  other = std::move(moved);
  EXPECT_EQ(moved.size(), 0u);  // NOLINT(bugprone-use-after-move)
  moved.push_back({4, 6});
  EXPECT_EQ(copy[0], (NumberEntry{3, 5}));
  EXPECT_EQ(moved[0], (NumberEntry{4, 6}));
  EXPECT_EQ(other[count + 1], (NumberEntry{2, 300 * count + 1}));
  EXPECT_EQ(entries.size(), count);
  EXPECT_EQ(entries[count - 1], (NumberEntry{hash(count - 1), 300 * (count - 1) + (count - 1) % 5}));
}

}  // namespace
}  // namespace coursefile
