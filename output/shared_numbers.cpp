#include "output/shared_numbers.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "coursefile/record_findings.hpp"
#include "coursefile/records.hpp"
#include "textio/fields.hpp"
#include "textio/strings.hpp"

namespace output {

namespace {

// A record read again: its number and its codes.
struct ReadAgain {
  std::uint64_t line_number;
  std::string number;
  std::string codes;
};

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
  std::replace(line.begin(), line.end(), textio::tab, ',');
  return true;
}

// "lines 4 and 97", "lines 4, 97 and 120".
std::string lines_text(const std::vector<std::uint64_t>& lines) {
  std::string text = "lines " + std::to_string(lines.front());
  for (std::size_t i = 1; i < lines.size(); ++i) {
    text += i + 1 == lines.size() ? " and " : ", ";
    text += std::to_string(lines[i]);
  }
  return text;
}

// The entries that may share their hash with another: those whose hash's
// top bits are another's too, found with a bit per value of those bits
// (32 for each entry, two bits of room per entry in all), which leaves few
// to sort.
std::vector<coursefile::NumberEntry> candidates(const std::vector<coursefile::NumberEntry>& entries) {
  int bits = 5;
  while (bits < 58 && (std::size_t{1} << (bits - 5)) < entries.size()) ++bits;
  const int shift = 64 - bits;
  std::vector<std::uint64_t> seen((std::size_t{1} << bits) / 64 + 1);
  std::vector<std::uint64_t> again(seen.size());
  for (const coursefile::NumberEntry& entry : entries) {
    const std::uint64_t top = entry.hash >> shift;
    const std::uint64_t bit = std::uint64_t{1} << (top & 63);
    again[top >> 6] |= seen[top >> 6] & bit;
    seen[top >> 6] |= bit;
  }
  std::vector<coursefile::NumberEntry> found;
  for (const coursefile::NumberEntry& entry : entries) {
    const std::uint64_t top = entry.hash >> shift;
    if ((again[top >> 6] >> (top & 63) & 1) != 0) found.push_back(entry);
  }
  return found;
}

struct Shared {
  std::vector<std::uint64_t> lines;
  std::string text;
};

}  // namespace

void find_shared_numbers(textio::ChannelTable& channels, coursefile::CourseValues& values, StudentCoding& coding) {
  coursefile::RunTally& tally = values.tally;
  std::vector<coursefile::NumberEntry> entries = candidates(tally.student_numbers);
  std::sort(entries.begin(), entries.end(), [](const coursefile::NumberEntry& a, const coursefile::NumberEntry& b) {
    return a.hash != b.hash ? a.hash < b.hash : a.line_number < b.line_number;
  });
  const char line_end_byte = textio::line_end_byte(channels, coursefile::course_channel);
  std::vector<Shared> found;
  std::string line;
  std::vector<ReadAgain> records;
  for (std::size_t first = 0; first < entries.size();) {
    std::size_t after = first + 1;
    while (after < entries.size() && entries[after].hash == entries[first].hash) ++after;
    if (after - first >= 2) {
      records.clear();
      for (std::size_t e = first; e < after; ++e) {
        if (!line_at(channels, entries[e].offset, line_end_byte, line)) continue;
        textio::SplitLine split;
        textio::split_fields(line, 3, split);
        records.push_back({entries[e].line_number, std::string(textio::trim(textio::field_of(split, 2))),
                           codes_of_line(line, values, coding)});
      }
      // Records of one hash grouped by their numbers, each group in line order.
      std::stable_sort(records.begin(), records.end(),
                       [](const ReadAgain& a, const ReadAgain& b) { return a.number < b.number; });
      for (std::size_t group = 0; group < records.size();) {
        std::size_t end = group + 1;
        while (end < records.size() && records[end].number == records[group].number) ++end;
        if (end - group >= 2) {
          Shared shared;
          bool same = true;
          for (std::size_t r = group; r < end; ++r) {
            shared.lines.push_back(records[r].line_number);
            same = same && records[r].codes == records[group].codes;
          }
          shared.text = " student " + coursefile::kept_text(records[group].number) + ": " + lines_text(shared.lines) +
                        (same ? ", the same answers" : "");
          found.push_back(std::move(shared));
        }
        group = end;
      }
    }
    first = after;
  }
  std::sort(found.begin(), found.end(),
            [](const Shared& a, const Shared& b) { return a.lines.front() < b.lines.front(); });
  for (Shared& shared : found) coursefile::note_finding(tally.line_findings.shared_numbers, std::move(shared.text));
}

}  // namespace output
