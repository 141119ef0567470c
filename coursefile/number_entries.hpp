// The student records kept for the check of shared student numbers: for
// each, a hash of its number and where to read it again to compare the
// numbers themselves. Every record of a class is kept, so each takes six
// bytes: its hash in 32 bits (records of equal hashes are read again, so a
// shorter hash costs a few more readings, never a false finding) and the
// distance of its line from the record's before, which is a line's length
// or a few. Fresh memory, page by page, is most of what keeping them costs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "textio/large_memory.hpp"

namespace coursefile {

// A record as the check reads it back.
struct NumberEntry {
  std::uint32_t hash = 0;    // of field 2 trimmed
  std::uint64_t offset = 0;  // of the line in the course file

  bool operator==(const NumberEntry&) const = default;
};

// The entries in blocks of a fixed size, so that keeping more never moves
// (copies) those kept, and the memory they take is no more than they fill.
// The first blocks are the heap's, one at a time; past them, the blocks of
// a large class are taken as many at once as a huge page holds (large
// memory), since their fresh pages are most of what keeping them costs.
class NumberEntries {
 public:
  static constexpr std::size_t block_size = 4096;

  NumberEntries() = default;
  NumberEntries(const NumberEntries& other);
  NumberEntries& operator=(const NumberEntries& other);
  // Moved, the blocks stay where they are, and the entries moved from are
  // none: nothing is left aimed at the blocks they gave away.
  NumberEntries(NumberEntries&& other) noexcept;
  NumberEntries& operator=(NumberEntries&& other) noexcept;
  ~NumberEntries() = default;

  std::size_t size() const { return count_; }
  std::uint32_t hash_at(std::size_t i) const { return hashes(i / block_size)[i % block_size]; }
  // The hashes of entries block_size * b on, at most block_size of them:
  // all the hashes in order, block by block, without an index's division.
  std::size_t block_count() const { return first_offsets_.size(); }
  std::span<const std::uint32_t> block_hashes(std::size_t b) const {
    return {hashes(b), std::min(block_size, count_ - b * block_size)};
  }
  // The offsets of the entries at `indices` (ascending), counted through
  // their blocks in one pass.
  std::vector<std::uint64_t> offsets_at(const std::vector<std::size_t>& indices) const;
  NumberEntry operator[](std::size_t i) const { return {hash_at(i), offsets_at({i}).front()}; }
  // Inline for the usual entry, in the block begun and near the one
  // before: every student record of a class leaves one.
  void push_back(NumberEntry entry) {
    // Unsigned: an offset before the last is far as well.
    const std::uint64_t distance = entry.offset - last_offset_;
    const std::size_t at = count_ % block_size;
    if (at == 0 || distance >= far) {
      push_back_first_or_far(entry);
      return;
    }
    begun_hashes_[at] = entry.hash;
    begun_distances_[at] = static_cast<std::uint16_t>(distance);
    last_offset_ = entry.offset;
    ++count_;
  }
  // The entries taken far from the record's before (kept aside).
  std::size_t far_count() const { return far_offsets_.size(); }

  bool operator==(const NumberEntries& other) const;

 private:
  // A distance that does not fit: the offset is kept aside.
  static constexpr std::uint16_t far = 0xFFFF;
  // A block in memory: its hashes, then the distance of each from the
  // entry before in the block (the first's is 0).
  static constexpr std::size_t block_bytes = block_size * (sizeof(std::uint32_t) + sizeof(std::uint16_t));
  static constexpr std::size_t blocks_alone = 8;  // the first, each its own memory from the heap
  static constexpr std::size_t blocks_together = textio::huge_page_size / block_bytes;
  struct FarOffset {
    std::size_t index;
    std::uint64_t offset;

    bool operator==(const FarOffset&) const = default;
  };
  std::byte* block_memory(std::size_t b) const {
    if (b < blocks_alone) return memory_[b].data();
    b -= blocks_alone;
    return memory_[blocks_alone + b / blocks_together].data() + b % blocks_together * block_bytes;
  }
  std::uint32_t* hashes(std::size_t b) const { return reinterpret_cast<std::uint32_t*>(block_memory(b)); }
  std::uint16_t* distances(std::size_t b) const {
    return reinterpret_cast<std::uint16_t*>(block_memory(b) + block_size * sizeof(std::uint32_t));
  }
  void push_back_first_or_far(NumberEntry entry);
  void aim_at_block_begun();

  std::vector<std::uint64_t> first_offsets_;  // a block's first entry's
  std::vector<textio::LargeMemory> memory_;   // the blocks'
  std::vector<FarOffset> far_offsets_;        // by index, as kept
  std::uint64_t last_offset_ = 0;
  std::size_t count_ = 0;
  std::uint32_t* begun_hashes_ = nullptr;  // the last block's
  std::uint16_t* begun_distances_ = nullptr;
};

}  // namespace coursefile
