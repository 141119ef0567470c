#include "output/shared_numbers.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "coursefile/record_findings.hpp"
#include "coursefile/records.hpp"
#include "textio/fields.hpp"
#include "textio/large_memory.hpp"
#include "textio/strings.hpp"

namespace output {

namespace {

// Two tables of a bit a slot: the slots a hash fell on, and those that two
// or more fell on. A word of the one beside the word of the other for the
// same slots, so that noting a hash touches one line of the cache, not
// two; fresh memory that grows with the class: large memory.
struct SlotTables {
  std::uint64_t slots;
  std::uint32_t mix;  // odd: a hash times it is another hash, as spread
  std::size_t words;  // of each table
  textio::LargeMemory memory;

  explicit SlotTables(std::uint64_t wanted_slots)
      : slots(wanted_slots),
        mix(1),
        words(static_cast<std::size_t>(wanted_slots / 64 + 1)),
        memory(2 * words * sizeof(std::uint64_t)) {}
  // The seen word of the slot's 64, then the word of those seen again.
  std::uint64_t* words_of(std::uint64_t slot) const {
    return reinterpret_cast<std::uint64_t*>(memory.data()) + 2 * (slot >> 6);
  }
  // The hash's place among the slots, each slot as likely as another.
  std::uint64_t slot_of(std::uint32_t hash) const { return std::uint64_t{hash * mix} * slots >> 32; }
  void note(std::uint32_t hash) {
    const std::uint64_t slot = slot_of(hash);
    const std::uint64_t bit = std::uint64_t{1} << (slot & 63);
    std::uint64_t* const pair = words_of(slot);
    pair[1] |= pair[0] & bit;
    pair[0] |= bit;
  }
  bool shared(std::uint32_t hash) const {
    const std::uint64_t slot = slot_of(hash);
    return (words_of(slot)[1] >> (slot & 63) & 1) != 0;
  }
  // Empty again, for `slots` slots (no more than the tables hold) and
  // another mix.
  void restart(std::uint64_t wanted_slots, std::uint32_t other_mix) {
    slots = std::min<std::uint64_t>(wanted_slots, 64 * std::uint64_t{words});
    mix = other_mix;
    std::fill_n(words_of(0), 2 * static_cast<std::size_t>(slots / 64 + (slots % 64 != 0 ? 1 : 0)), 0);
  }
};

// The entries that may share their hash with another, as their hash
// above their index (eight bytes each, so that they sort as numbers, in
// the order of hashes and then of lines): those whose hash falls on the
// same slot as another's, of eight slots per entry (two bytes an entry in
// all), about one in nine; of those, the ones that share a slot again, of
// 64 slots each in the same tables, the hashes mixed another way: entries
// of equal hashes share every slot, and few others are left to sort (a
// sort of numbers as random as hashes mispredicts a branch at almost every
// step).
using Candidates = std::vector<std::uint64_t, textio::LargeAllocator<std::uint64_t>>;
Candidates candidates(const coursefile::NumberEntries& entries) {
  static_assert(coursefile::compared_numbers <= std::uint64_t{1} << 32, "an index in 32 bits");
  SlotTables tables(8 * std::uint64_t{entries.size()} + 64);
  for (std::size_t b = 0; b < entries.block_count(); ++b) {
    for (const std::uint32_t hash : entries.block_hashes(b)) tables.note(hash);
  }
  // Room for twice as many as share a slot by chance is taken at once
  // rather than grown into, since each growth writes them all again in new
  // memory.
  Candidates found;
  found.reserve(entries.size() / 4 + 16);
  std::uint64_t index = 0;
  for (std::size_t b = 0; b < entries.block_count(); ++b) {
    for (const std::uint32_t hash : entries.block_hashes(b)) {
      if (tables.shared(hash)) found.push_back(std::uint64_t{hash} << 32 | index);
      ++index;
    }
  }
  const auto hash_of = [](std::uint64_t entry) { return static_cast<std::uint32_t>(entry >> 32); };
  tables.restart(64 * found.size() + 64, 0x9E3779B1u);
  for (const std::uint64_t entry : found) tables.note(hash_of(entry));
  std::erase_if(found, [&](std::uint64_t entry) { return !tables.shared(hash_of(entry)); });
  return found;
}

// The line that starts at `offset`, up to its line end, tabs as commas;
// false when it cannot be read.
bool line_at(textio::ChannelTable& channels, std::uint64_t offset, char line_end_byte, std::string& line) {
  line.clear();
  char block[4096];
  while (true) {
    std::size_t got = 0;
    if (!textio::read_at(channels, coursefile::course_channel, offset, block, sizeof block, got)) return false;
    const std::string_view read(block, got);
    const std::size_t end = read.find_first_of(std::string_view{line_end_byte == '\n' ? "\n\x1A" : "\r\x1A"});
    line.append(read.substr(0, end));
    if (end != std::string_view::npos || got < sizeof block) break;
    offset += got;
  }
  std::replace(line.begin(), line.end(), textio::tab, textio::comma);
  return true;
}

// The line numbers of the lines that start at `offsets` (in order), as the
// reading counts lines: one more than the line end bytes before each.
std::vector<std::uint64_t> line_numbers_at(textio::ChannelTable& channels, const std::vector<std::uint64_t>& offsets,
                                           char line_end_byte) {
  std::vector<std::uint64_t> numbers;
  std::uint64_t line_ends = 0;
  std::uint64_t at = 0;
  char block[65536];
  for (const std::uint64_t offset : offsets) {
    while (at < offset) {
      std::size_t got = 0;
      const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof block, offset - at));
      if (!textio::read_at(channels, coursefile::course_channel, at, block, wanted, got) || got == 0) break;
      line_ends += static_cast<std::uint64_t>(std::count(block, block + got, line_end_byte));
      at += got;
    }
    numbers.push_back(line_ends + 1);
  }
  return numbers;
}

// A record read again: where it stands, its number and its codes.
struct ReadAgain {
  std::uint64_t offset;
  std::string number;
  std::string codes;
};

struct Shared {
  std::vector<std::uint64_t> offsets;  // in file order
  std::string number;
  bool same_answers = true;
};

// "lines 4 and 97", "lines 4, 97 and 120".
std::string lines_text(const std::vector<std::uint64_t>& lines) {
  std::string text = "lines " + std::to_string(lines.front());
  for (std::size_t i = 1; i < lines.size(); ++i) {
    text += i + 1 == lines.size() ? " and " : ", ";
    text += std::to_string(lines[i]);
  }
  return text;
}

}  // namespace

void find_shared_numbers(textio::ChannelTable& channels, coursefile::CourseValues& values, StudentCoding& coding) {
  const coursefile::NumberEntries& kept = values.tally.student_numbers;
  Candidates entries = candidates(kept);
  std::sort(entries.begin(), entries.end());
  const auto hash_of = [](std::uint64_t entry) { return entry >> 32; };
  const auto index_of = [](std::uint64_t entry) { return static_cast<std::size_t>(entry & 0xFFFFFFFF); };
  // The entries of hashes that two or more hold, in file order, and where
  // they stand: found in one pass through the entries.
  std::vector<std::size_t> shared_hashes;
  for (std::size_t e = 0; e < entries.size(); ++e) {
    if ((e > 0 && hash_of(entries[e - 1]) == hash_of(entries[e])) ||
        (e + 1 < entries.size() && hash_of(entries[e + 1]) == hash_of(entries[e]))) {
      shared_hashes.push_back(index_of(entries[e]));
    }
  }
  std::sort(shared_hashes.begin(), shared_hashes.end());
  const std::vector<std::uint64_t> offsets_of_shared = kept.offsets_at(shared_hashes);
  const auto offset_of = [&](std::uint64_t entry) {
    const auto at = std::lower_bound(shared_hashes.begin(), shared_hashes.end(), index_of(entry));
    return offsets_of_shared[static_cast<std::size_t>(at - shared_hashes.begin())];
  };
  const char line_end_byte = textio::line_end_byte(channels, coursefile::course_channel);
  std::vector<Shared> found;
  std::string line;
  textio::SplitLine split;
  std::vector<ReadAgain> records;
  for (std::size_t first = 0; first < entries.size();) {
    std::size_t after = first + 1;
    while (after < entries.size() && hash_of(entries[after]) == hash_of(entries[first])) ++after;
    if (after - first >= 2) {
      records.clear();
      for (std::size_t e = first; e < after; ++e) {
        const std::uint64_t offset = offset_of(entries[e]);
        if (!line_at(channels, offset, line_end_byte, line)) continue;
        textio::split_fields(line, 3, split);
        records.push_back(
            {offset, std::string(textio::trim(textio::field_of(split, 2))), codes_of_line(line, values, coding)});
      }
      // Records of one hash grouped by their numbers, each group in file order.
      std::stable_sort(records.begin(), records.end(),
                       [](const ReadAgain& a, const ReadAgain& b) { return a.number < b.number; });
      for (std::size_t group = 0; group < records.size();) {
        std::size_t end = group + 1;
        while (end < records.size() && records[end].number == records[group].number) ++end;
        if (end - group >= 2) {
          Shared shared{.offsets = {}, .number = records[group].number, .same_answers = true};
          for (std::size_t r = group; r < end; ++r) {
            shared.offsets.push_back(records[r].offset);
            shared.same_answers = shared.same_answers && records[r].codes == records[group].codes;
          }
          found.push_back(std::move(shared));
        }
        group = end;
      }
    }
    first = after;
  }
  if (found.empty()) return;
  std::sort(found.begin(), found.end(),
            [](const Shared& a, const Shared& b) { return a.offsets.front() < b.offsets.front(); });
  std::vector<std::uint64_t> offsets;
  for (const Shared& shared : found) offsets.insert(offsets.end(), shared.offsets.begin(), shared.offsets.end());
  std::sort(offsets.begin(), offsets.end());
  const std::vector<std::uint64_t> numbers = line_numbers_at(channels, offsets, line_end_byte);
  const auto line_of = [&](std::uint64_t offset) {
    return numbers[static_cast<std::size_t>(std::lower_bound(offsets.begin(), offsets.end(), offset) -
                                            offsets.begin())];
  };
  for (const Shared& shared : found) {
    std::vector<std::uint64_t> lines;
    for (const std::uint64_t offset : shared.offsets) lines.push_back(line_of(offset));
    coursefile::note_finding(values.tally.line_findings.shared_numbers,
                             " student " + coursefile::kept_text(shared.number) + ": " + lines_text(lines) +
                                 (shared.same_answers ? ", the same answers" : ""));
  }
}

}  // namespace output
