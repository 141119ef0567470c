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
  // The offsets of the entries at `indices` (ascending), counted through
  // their blocks in one pass.
  std::vector<std::uint64_t> offsets_at(const std::vector<std::size_t>& indices) const;
  NumberEntry operator[](std::size_t i) const { return {hash_at(i), offsets_at({i}).front()}; }
  void push_back(NumberEntry entry);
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
  std::vector<Block> blocks_;
  std::vector<FarOffset> far_offsets_;  // by index, as kept
  std::uint64_t last_offset_ = 0;
  std::size_t count_ = 0;
};

}  // namespace coursefile
