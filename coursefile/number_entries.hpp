// The student records kept for the check of shared student numbers: for
// each, a hash of its number and where to read it again to compare the
// numbers themselves. Every record of a class is kept, so each takes six
// bytes: its hash in 32 bits (records of equal hashes are read again, so a
// shorter hash costs a few more readings, never a false finding) and the
// distance of its line from the record's before, which is a line's length
// or a few. Fresh memory, page by page, is most of what keeping them costs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace coursefile {

// A record as the check reads it back.
struct NumberEntry {
  std::uint32_t hash = 0;    // of field 2 trimmed
  std::uint64_t offset = 0;  // of the line in the course file

  bool operator==(const NumberEntry&) const = default;
};

// The entries in blocks of a fixed size, so that keeping more never moves
// (copies) those kept, and the memory they take is no more than they fill.
class NumberEntries {
 public:
  static constexpr std::size_t block_size = 4096;

  std::size_t size() const { return count_; }
  std::uint32_t hash_at(std::size_t i) const { return blocks_[i / block_size].hashes[i % block_size]; }
  // The hashes of entries block_size * b on, at most block_size of them:
  // all the hashes in order, block by block, without an index's division.
  std::size_t block_count() const { return blocks_.size(); }
  std::span<const std::uint32_t> block_hashes(std::size_t b) const { return blocks_[b].hashes; }
  // The offsets of the entries at `indices` (ascending), counted through
  // their blocks in one pass.
  std::vector<std::uint64_t> offsets_at(const std::vector<std::size_t>& indices) const;
  NumberEntry operator[](std::size_t i) const { return {hash_at(i), offsets_at({i}).front()}; }
  // Inline for the usual entry, in the block begun and near the one
  // before: every student record of a class leaves one.
  void push_back(NumberEntry entry) {
    // Unsigned: an offset before the last is far as well.
    const std::uint64_t distance = entry.offset - last_offset_;
    if (count_ % block_size == 0 || distance >= far) {
      push_back_first_or_far(entry);
      return;
    }
    Block& block = blocks_.back();
    block.hashes.push_back(entry.hash);
    block.distances.push_back(static_cast<std::uint16_t>(distance));
    last_offset_ = entry.offset;
    ++count_;
  }
  // The entries taken far from the record's before (kept aside).
  std::size_t far_count() const { return far_offsets_.size(); }

  bool operator==(const NumberEntries&) const = default;

 private:
  // A distance that does not fit: the offset is kept aside.
  static constexpr std::uint16_t far = 0xFFFF;
  struct Block {
    std::uint64_t first_offset = 0;
    std::vector<std::uint32_t> hashes;
    std::vector<std::uint16_t> distances;  // from the entry before in the block; the first's is 0

    bool operator==(const Block&) const = default;
  };
  struct FarOffset {
    std::size_t index;
    std::uint64_t offset;

    bool operator==(const FarOffset&) const = default;
  };
  void push_back_first_or_far(NumberEntry entry);

  std::vector<Block> blocks_;
  std::vector<FarOffset> far_offsets_;  // by index, as kept
  std::uint64_t last_offset_ = 0;
  std::size_t count_ = 0;
};

}  // namespace coursefile
