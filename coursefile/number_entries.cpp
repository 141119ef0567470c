#include "coursefile/number_entries.hpp"

#include <algorithm>

namespace coursefile {

NumberEntry NumberEntries::operator[](std::size_t i) const {
  const Block& block = blocks[i / block_size];
  const Kept kept = block.kept[i % block_size];
  if (kept.from_first != far) return {kept.hash, block.first_offset + kept.from_first};
  const auto aside = std::lower_bound(far_offsets.begin(), far_offsets.end(), i,
                                      [](const FarOffset& entry, std::size_t index) { return entry.index < index; });
  return {kept.hash, aside->offset};
}

void NumberEntries::push_back(NumberEntry entry) {
  if (count % block_size == 0) {
    blocks.push_back({.first_offset = entry.offset, .kept = {}});
    blocks.back().kept.reserve(block_size);
  }
  Block& block = blocks.back();
  // Unsigned: an offset before the block's first is far as well.
  std::uint64_t from_first = entry.offset - block.first_offset;
  if (from_first >= far) {
    far_offsets.push_back({count, entry.offset});
    from_first = far;
  }
  block.kept.push_back({entry.hash, static_cast<std::uint32_t>(from_first)});
  ++count;
}

}  // namespace coursefile
