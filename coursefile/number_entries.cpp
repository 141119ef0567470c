#include "coursefile/number_entries.hpp"

#include <algorithm>

namespace coursefile {

std::vector<std::uint64_t> NumberEntries::offsets_at(const std::vector<std::size_t>& indices) const {
  std::vector<std::uint64_t> offsets;
  offsets.reserve(indices.size());
  std::size_t at = 0;  // the entry whose offset `offset` is
  std::uint64_t offset = 0;
  for (const std::size_t index : indices) {
    if (offsets.empty() || index < at || index / block_size != at / block_size) {
      // From the first of its block, whose offset is kept whole.
      at = index - index % block_size;
      offset = blocks_[at / block_size].first_offset;
    }
    while (at < index) {
      ++at;
      const std::uint16_t distance = blocks_[at / block_size].distances[at % block_size];
      offset = distance != far ? offset + distance
                               : std::lower_bound(far_offsets_.begin(), far_offsets_.end(), at,
                                                  [](const FarOffset& entry, std::size_t i) { return entry.index < i; })
                                     ->offset;
    }
    offsets.push_back(offset);
  }
  return offsets;
}

void NumberEntries::push_back_first_or_far(NumberEntry entry) {
  const std::size_t at = count_ % block_size;
  if (at == 0) {
    blocks_.push_back({.first_offset = entry.offset, .hashes = {}, .distances = {}});
    blocks_.back().hashes.reserve(block_size);
    blocks_.back().distances.reserve(block_size);
  }
  Block& block = blocks_.back();
  const std::uint64_t distance = at == 0 ? 0 : entry.offset - last_offset_;
  if (distance < far) {
    block.distances.push_back(static_cast<std::uint16_t>(distance));
  } else {
    block.distances.push_back(far);
    far_offsets_.push_back({count_, entry.offset});
  }
  block.hashes.push_back(entry.hash);
  last_offset_ = entry.offset;
  ++count_;
}

}  // namespace coursefile
