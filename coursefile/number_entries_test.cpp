#include "coursefile/number_entries.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace coursefile {
namespace {

// Every entry reads back as kept, across blocks, with offsets far from
// their block's first (a line of more than 4 GiB between two records) or
// before it.
TEST(NumberEntries, ReadBackAsKeptWhateverTheOffsets) {
  constexpr std::uint64_t gib = std::uint64_t{1} << 30;
  std::vector<NumberEntry> kept;
  for (std::size_t i = 0; i < NumberEntries::block_size + 10; ++i) {
    kept.push_back({static_cast<std::uint32_t>(i * 2654435761u), 100 * i});
  }
  kept[3].offset = 5 * gib;                        // far from the block's first
  kept[4].offset = 5 * gib + 1;                    // so too
  kept[5].offset = 4 * gib - 2;                    // the last that fits
  kept[NumberEntries::block_size + 1].offset = 1;  // before the block's first
  kept[NumberEntries::block_size + 2].offset = 100 * (NumberEntries::block_size + 2) + 6 * gib;
  NumberEntries entries;
  for (const NumberEntry& entry : kept) entries.push_back(entry);
  ASSERT_EQ(entries.size(), kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(entries[i], kept[i]) << i;
    EXPECT_EQ(entries.hash_at(i), kept[i].hash) << i;
  }
  EXPECT_EQ(entries.far_offsets.size(), 4u);
}

}  // namespace
}  // namespace coursefile
