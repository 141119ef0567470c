#include "textio/large_memory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace textio {
namespace {

bool all_zero(const LargeMemory& memory) {
  return std::all_of(memory.data(), memory.data() + memory.size(), [](std::byte b) { return b == std::byte{0}; });
}

// Small and large sizes alike: zeroed, aligned, every byte writable; a
// copy is of the same bytes and apart from them; a move leaves nothing
// behind to give back twice.
TEST(LargeMemory, ZeroedWritableAndCopiedWhateverTheSize) {
  for (const std::size_t size :
       {std::size_t{2}, large_memory_from - 1, large_memory_from, (std::size_t{5} << 20) + 3}) {
    SCOPED_TRACE(size);
    LargeMemory memory(size);
    ASSERT_EQ(memory.size(), size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory.data()) % alignof(std::max_align_t), 0u);
    EXPECT_TRUE(all_zero(memory));
    memory.data()[0] = std::byte{1};
    memory.data()[size - 1] = std::byte{2};

    LargeMemory copy(memory);
    ASSERT_EQ(copy.size(), size);
    EXPECT_TRUE(std::equal(memory.data(), memory.data() + size, copy.data()));
    copy.data()[0] = std::byte{3};
    EXPECT_EQ(memory.data()[0], std::byte{1});

    LargeMemory moved(std::move(memory));
    EXPECT_EQ(memory.data(), nullptr);
    EXPECT_EQ(moved.data()[size - 1], std::byte{2});
    copy = moved;
    EXPECT_EQ(copy.data()[0], std::byte{1});
    moved = LargeMemory();
    EXPECT_EQ(moved.size(), 0u);
  }
}

// A vector on large memory grows from the heap's memory into large memory
// and keeps what it held.
TEST(LargeMemory, AVectorGrowsIntoIt) {
  std::vector<std::uint64_t, LargeAllocator<std::uint64_t>> numbers;
  const std::size_t count = 3 * large_memory_from / sizeof(std::uint64_t);
  for (std::size_t i = 0; i < count; ++i) numbers.push_back(i * i);
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < count; ++i) wrong += numbers[i] != i * i;
  EXPECT_EQ(wrong, 0u);
  numbers.resize(2);
  numbers.shrink_to_fit();
  EXPECT_EQ(numbers, (std::vector<std::uint64_t, LargeAllocator<std::uint64_t>>{0, 1}));
}

}  // namespace
}  // namespace textio
