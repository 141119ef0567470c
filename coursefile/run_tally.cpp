/*
 * Cuts long course-file texts and keeps findings and warned records up to a fixed count, counting
 * the rest.
 */
#include "coursefile/run_tally.hpp"

namespace coursefile {

std::string kept_text(std::string_view text) {
  // A 41-byte text keeps 40 bytes plus "...", 43 in all.
  if (text.size() <= kept_text_size) return std::string(text);
  std::string kept(text.substr(0, kept_text_size));
  kept += "...";
  return kept;
}

void note_finding(KeptFindings& findings, std::string line) {
  if (keeps_line(findings)) {
    findings.lines.push_back(std::move(line));
  } else {
    ++findings.left_out;
  }
}

void note_warned_record(RunTally& tally, WarnedRecord record) {
  if (tally.warned.size() < kept_warned_records) {
    tally.warned.push_back(std::move(record));
  } else {
    ++tally.warned_left_out;
  }
}

}  // namespace coursefile
