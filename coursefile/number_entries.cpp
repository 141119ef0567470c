/*
 * Keeps a growing list of entries, each a hash and a file offset, in blocks of block_size. Each
 * block stores its first offset whole in first_offsets_, and every later entry as a 16-bit
 * distance from the entry before it. A distance of far or more is stored as the far mark, and its
 * offset is kept whole in far_offsets_ under its index. push_back_first_or_far appends entries,
 * and offsets_at rebuilds offsets by adding distances from a block's first entry. begun_hashes_
 * and begun_distances_ point into memory_ at the block being filled.
 */
#include "coursefile/number_entries.hpp"

#include <algorithm>
#include <utility>

namespace coursefile {

std::vector<std::uint64_t> NumberEntries::offsets_at(const std::vector<std::size_t>& indices) const {
  std::vector<std::uint64_t> offsets;
  offsets.reserve(indices.size());
  std::size_t at = 0;  // the entry whose offset `offset` is
  std::uint64_t offset = 0;
  for (const std::size_t index : indices) {
    // The walk restarts from a block's first entry for the first index, a step back, or a new
    // block. Ascending indices within one block continue the walk, so sorted indices cost one pass
    // per block.
    if (offsets.empty() || index < at || index / block_size != at / block_size) {
      // From the first of its block, whose offset is kept whole.
      at = index - index % block_size;
      offset = first_offsets_[at / block_size];
    }
    while (at < index) {
      ++at;
      const std::uint16_t distance = distances(at / block_size)[at % block_size];
      // far_offsets_ is appended in index order, so lower_bound finds the whole offset at `at`.
      // For example, a first offset of 1000 with distances 0, 5 and 7 puts entry 2 at 1012.
      offset = distance != far ? offset + distance
                               : std::lower_bound(far_offsets_.begin(), far_offsets_.end(), at,
                                                  [](const FarOffset& entry, std::size_t i) { return entry.index < i; })
                                     ->offset;
    }
    offsets.push_back(offset);
  }
  return offsets;
}

NumberEntries::NumberEntries(const NumberEntries& other)
    : first_offsets_(other.first_offsets_),
      memory_(other.memory_),
      far_offsets_(other.far_offsets_),
      last_offset_(other.last_offset_),
      count_(other.count_) {
  // The pointers copied from other would still aim into other's memory, so they are aimed at this
  // copy's own open block.
  aim_at_block_begun();
}

NumberEntries& NumberEntries::operator=(const NumberEntries& other) {
  // Builds a full copy, then moves it in, so the begun pointers are re-aimed as they are on copy
  // construction.
  if (this != &other) *this = NumberEntries(other);
  return *this;
}

NumberEntries::NumberEntries(NumberEntries&& other) noexcept
    : first_offsets_(std::move(other.first_offsets_)),
      memory_(std::move(other.memory_)),
      far_offsets_(std::move(other.far_offsets_)),
      last_offset_(std::exchange(other.last_offset_, 0)),
      count_(std::exchange(other.count_, 0)),
      begun_hashes_(std::exchange(other.begun_hashes_, nullptr)),
      begun_distances_(std::exchange(other.begun_distances_, nullptr)) {}

NumberEntries& NumberEntries::operator=(NumberEntries&& other) noexcept {
  if (this != &other) {
    first_offsets_ = std::move(other.first_offsets_);
    memory_ = std::move(other.memory_);
    far_offsets_ = std::move(other.far_offsets_);
    last_offset_ = std::exchange(other.last_offset_, 0);
    count_ = std::exchange(other.count_, 0);
    begun_hashes_ = std::exchange(other.begun_hashes_, nullptr);
    begun_distances_ = std::exchange(other.begun_distances_, nullptr);
    // The clears leave the moved-from object empty, in step with its zeroed count.
    other.first_offsets_.clear();
    other.memory_.clear();
    other.far_offsets_.clear();
  }
  return *this;
}

bool NumberEntries::operator==(const NumberEntries& other) const {
  if (count_ != other.count_ || last_offset_ != other.last_offset_ || first_offsets_ != other.first_offsets_ ||
      far_offsets_ != other.far_offsets_) {
    return false;
  }
  // Only each block's kept entries are compared; slots past count_ in the last block are not
  // compared.
  for (std::size_t b = 0; b < block_count(); ++b) {
    const std::size_t kept = block_hashes(b).size();
    if (!std::equal(hashes(b), hashes(b) + kept, other.hashes(b)) ||
        !std::equal(distances(b), distances(b) + kept, other.distances(b))) {
      return false;
    }
  }
  return true;
}

void NumberEntries::aim_at_block_begun() {
  if (first_offsets_.empty()) return;
  begun_hashes_ = hashes(first_offsets_.size() - 1);
  begun_distances_ = distances(first_offsets_.size() - 1);
}

void NumberEntries::push_back_first_or_far(NumberEntry entry) {
  const std::size_t at = count_ % block_size;
  if (at == 0) {
    const std::size_t b = first_offsets_.size();
    if (b < blocks_alone) {
      // Each of the first blocks_alone blocks gets its own allocation. After that, one allocation
      // holds blocks_together blocks, so memory is added only at the first block of each group.
      memory_.emplace_back(block_bytes, textio::Contents::any);
    } else if ((b - blocks_alone) % blocks_together == 0) {
      memory_.emplace_back(blocks_together * block_bytes, textio::Contents::any);
    }
    first_offsets_.push_back(entry.offset);
    aim_at_block_begun();
  }
  // A block's first entry gets distance 0, since its offset is kept whole. An offset below the
  // last one wraps to a large value, so it is stored as far and kept whole.
  const std::uint64_t distance = at == 0 ? 0 : entry.offset - last_offset_;
  if (distance < far) {
    begun_distances_[at] = static_cast<std::uint16_t>(distance);
  } else {
    begun_distances_[at] = far;
    far_offsets_.push_back({count_, entry.offset});
  }
  begun_hashes_[at] = entry.hash;
  last_offset_ = entry.offset;
  ++count_;
}

}  // namespace coursefile
