/*
 * Builds the end-of-run report from the run's tally as lines that each carry a text and the number
 * of findings they stand for: 0 for lines that only inform, 1 for each finding, N for an " ... and
 * N more" line. run_report adds its lines in a fixed order: the file line, the encoding notes,
 * warned records, the header's count, records without a key, questions past the key, the kept line
 * findings by kind, then the key check. run_report_lines keeps only the texts, and findings_of
 * sums the counts. show_run_report prints the report in black, puts back the run's colour, copies
 * the lines to standard output and returns the total of findings.
 */
#include "output/run_report.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "coursefile/record_findings.hpp"
#include "output/key_check.hpp"
#include "output/response_coding.hpp"

namespace output {

namespace {

// A file is marked failed when any failure names it as asked for, not as shown, so a name shown in
// another case still matches its own failure.
std::string file_entry(const ReportedFile& file, const std::vector<textio::FileFailure>& failures) {
  const bool failed = std::any_of(failures.begin(), failures.end(), [&](const textio::FileFailure& failure) {
    return failure.file_name == file.asked_for;
  });
  return failed ? file.shown + " (failed)" : file.shown;
}

// The answer-count part and the multiple-version part are joined by "; " when both hold, e.g.
// "...: 5 answers, 4 expected (header: 4); multiple-version student number".
std::string record_line(const coursefile::WarnedRecord& record) {
  std::string text = coursefile::record_named(record.line_number, record.student_number) + ": ";
  if (record.question_count) {
    text += counted(record.answers, "answer") + ", " + std::to_string(record.expected) + " expected";
    if (record.header_questions) text += " (header: " + std::to_string(*record.header_questions) + ")";
    if (record.multiple_version) text += "; ";
  }
  if (record.multiple_version) text += "multiple-version student number";
  return text;
}

// Without a header the declared count is taken as 0. A negative declared count is treated as a
// difference before the unsigned cast, which would otherwise turn -2 into a huge number.
bool student_count_differs(const coursefile::RunTally& tally) {
  if (!tally.header_read) return tally.student_records != 0;  // the run counts a missing header as 0
  return tally.declared_students < 0 || static_cast<std::uint64_t>(tally.declared_students) != tally.student_records;
}

}  // namespace

// Any count other than 1 takes the plural, including 0 and negatives: counted(-1, "question")
// gives "-1 questions".
std::string counted(std::int64_t count, std::string_view thing) {
  std::string text = std::to_string(count);
  text += ' ';
  text += thing;
  if (count != 1) text += 's';
  return text;
}

std::vector<ReportLine> run_report(const ReportNames& names, const coursefile::CourseValues& values,
                                   const std::vector<textio::FileFailure>& failures) {
  const coursefile::RunTally& tally = values.tally;
  std::vector<ReportLine> lines;
  // The three ways to add a line differ only in weight: info counts 0, finding counts 1, left_out
  // counts the number of lines it stands for.
  const auto info = [&lines](std::string text) { lines.push_back({std::move(text), 0}); };
  const auto finding = [&lines](std::string text) { lines.push_back({std::move(text), 1}); };
  const auto left_out = [&lines](std::uint64_t count, std::string text) { lines.push_back({std::move(text), count}); };
  const std::int64_t students = static_cast<std::int64_t>(tally.student_records);
  info(" " + file_entry(names.course_file, failures) + ": " + counted(students, "student record") + ", " +
       (tally.header_read ? counted(tally.declared_questions, "question") : "no header record") + " -> " +
       file_entry(names.dat_file, failures) + ", " + file_entry(names.txt_file, failures) + ", " +
       file_entry(names.ans_file, failures));
  if (tally.byte_order_mark_skipped) info(" byte-order mark: UTF-8, skipped");
  if (tally.line_feeds_end_lines) info(" line ends: LF only, read as CR LF");
  for (const coursefile::WarnedRecord& record : tally.warned) finding(record_line(record));
  if (tally.warned_left_out > 0) {
    left_out(tally.warned_left_out, " ... and " + std::to_string(tally.warned_left_out) + " more");
  }
  if (student_count_differs(tally)) {
    finding(" header: " + (tally.header_read ? counted(tally.declared_students, "student") : "none") + ", found " +
            std::to_string(tally.student_records));
  }
  if (tally.students_without_key > 0) {
    finding(" student records without an answer key: " + std::to_string(tally.students_without_key) + " (line " +
            std::to_string(tally.first_line_without_key) + " first)");
  }
  // The upper end is clamped to coded_positions, because no code is written past the field list;
  // with 32767 answers the line reads "101 to 142".
  if (tally.most_answers > coursefile::answer_key_size) {
    finding(" questions " + std::to_string(coursefile::answer_key_size + 1) + " to " +
            std::to_string(std::min(tally.most_answers, coded_positions)) + ": no key, the answer key holds " +
            std::to_string(coursefile::answer_key_size));
  }
  const coursefile::LineFindings& line_findings = tally.line_findings;
  // Each kept line counts one finding, and the lines left out are summed into one closing line.
  const auto kept = [&](const coursefile::KeptFindings& kind) {
    for (const std::string& line : kind.lines) finding(line);
    if (kind.left_out > 0) left_out(kind.left_out, " ... and " + std::to_string(kind.left_out) + " more");
  };
  kept(line_findings.shared_numbers);
  if (tally.numbers_past_limit) {
    info(" student numbers: the check stopped after " + std::to_string(coursefile::compared_numbers) + " records");
  }
  for (const coursefile::KeptFindings* kind :
       {&line_findings.empty_sheets, &line_findings.not_one_letter, &line_findings.after_last_comma,
        &line_findings.comma_in_copied_field, &line_findings.line_feeds_inside}) {
    kept(*kind);
  }
  // The heading shows only when some question was checked and counts nothing; each question line
  // counts one.
  KeyFindings key_findings = check_answer_key(values);
  if (key_findings.checked > 0) info(key_check_heading(key_findings));
  for (std::string& line : key_findings.lines) finding(std::move(line));
  if (key_findings.left_out > 0) {
    left_out(key_findings.left_out,
             " ... and " + counted(static_cast<std::int64_t>(key_findings.left_out), "more question"));
  }
  return lines;
}

std::vector<std::string> run_report_lines(const ReportNames& names, const coursefile::CourseValues& values,
                                          const std::vector<textio::FileFailure>& failures) {
  std::vector<std::string> texts;
  for (ReportLine& line : run_report(names, values, failures)) texts.push_back(std::move(line.text));
  return texts;
}

std::uint64_t findings_of(const std::vector<ReportLine>& report) {
  std::uint64_t findings = 0;
  for (const ReportLine& line : report) findings += line.findings;
  return findings;
}

std::uint64_t show_run_report(const ReportNames& names, const coursefile::CourseValues& values,
                              const textio::ChannelTable& channels, console::Console& console) {
  // The run ends in bright white, which all but vanishes on the light grey
  // background; the report is read in black, and the run's colour comes back
  // after it.
  const int run_colour = console.screen.foreground;
  console::set_colours(console, console::black, console::keep_colour);
  // The report is built once, so the printed lines, the copied lines and the returned count all
  // come from the same lines.
  const std::vector<ReportLine> report = run_report(names, values, channels.failures);
  std::vector<std::string> lines;
  for (const ReportLine& line : report) {
    console::print_text(console, line.text);
    console::line_end(console);
    lines.push_back(line.text);
  }
  console::set_colours(console, run_colour, console::keep_colour);
  console::copy_to_standard_output(console, lines);
  return findings_of(report);
}

}  // namespace output
