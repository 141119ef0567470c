// The student records kept for the check of shared student numbers: for
// each, a hash of its number and where to read it again to compare the
// numbers themselves. Every record of a class is kept, so each takes eight
// bytes: its hash in 32 bits (records of equal hashes are read again, so a
// shorter hash costs a few more readings, never a false finding) and its
// offset from its block's first record. Fresh memory, page by page, is
// most of what keeping them costs.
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
struct NumberEntries {
  static constexpr std::size_t block_size = 4096;
  // An offset more than 32 bits from its block's first: kept aside.
  static constexpr std::uint32_t far = 0xFFFFFFFF;
  struct Kept {
    std::uint32_t hash;
    std::uint32_t from_first;  // offset less the block's first_offset, or far

    bool operator==(const Kept&) const = default;
  };
  struct Block {
    std::uint64_t first_offset = 0;
    std::vector<Kept> kept;

    bool operator==(const Block&) const = default;
  };
  struct FarOffset {
    std::size_t index;
    std::uint64_t offset;

    bool operator==(const FarOffset&) const = default;
  };
  std::vector<Block> blocks;
  std::vector<FarOffset> far_offsets;  // by index, as kept
  std::size_t count = 0;

  std::size_t size() const { return count; }
  std::uint32_t hash_at(std::size_t i) const { return blocks[i / block_size].kept[i % block_size].hash; }
  NumberEntry operator[](std::size_t i) const;
  void push_back(NumberEntry entry);

  bool operator==(const NumberEntries&) const = default;
};

}  // namespace coursefile
