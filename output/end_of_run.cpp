/*
 * Ends a run. It warns the operator when the student count differs from the declared count, and
 * writes each question's key entry to the ans channel. It then closes channels 1 to 5 and shows
 * every recorded file failure, waiting for a key after each one. The result is 0 when no failure
 * was recorded, and 1 otherwise.
 */
#include "output/end_of_run.hpp"

#include <optional>

#include "coursefile/operator_wait.hpp"
#include "coursefile/options.hpp"
#include "coursefile/records.hpp"

namespace output {

namespace {

using console::print_line;

void check_student_count(const coursefile::CourseValues& values, std::string_view course_file_name,
                         console::Console& console, textio::ChannelTable& channels) {
  if (values.student_count == values.declared_students) return;
  console::print_text(console, "   filename= ");
  print_line(console, course_file_name);
  print_line(console, "Discrepancy in the number of students");
  print_line(console, " Any key to continue");
  coursefile::wait_for_operator(console, channels);
}

void write_ans_file(const coursefile::CourseValues& values, textio::ChannelTable& channels) {
  // Only questions 1 to last_answer_count get a line; a count of 0 or less writes nothing.
  for (int q = 1; q <= values.last_answer_count; ++q) {
    textio::write_text(channels, coursefile::ans_channel, ans_line(coursefile::key_entry(values, q)));
    textio::end_line(channels, coursefile::ans_channel);
  }
}

// A file that could not be opened, written or read must not pass in silence.
void report_failures(console::Console& console, textio::ChannelTable& channels) {
  // Each failure gets its own message and its own wait, so the operator must acknowledge every
  // one.
  for (const textio::FileFailure& failure : channels.failures) {
    console::print_text(console, "   filename= ");
    print_line(console, failure.file_name);
    console::print_text(console, " The file ");
    console::print_text(console, failure.what);
    console::print_text(console, ": ");
    print_line(console, failure.reason);
    print_line(console, "  Any key to continue");
    coursefile::wait_for_operator(console, channels);
  }
}

}  // namespace

// An entry that option_of reads as an option becomes that option's single digit from
// option_digits; any other entry, empty included, is written as it stands.
std::string_view ans_line(std::string_view key_entry) {
  const std::optional<int> option = coursefile::option_of(key_entry);
  return option ? coursefile::option_digits.substr(static_cast<std::size_t>(*option), 1) : key_entry;
}

int end_run(const coursefile::CourseValues& values, std::string_view course_file_name, console::Console& console,
            textio::ChannelTable& channels) {
  check_student_count(values, course_file_name, console, channels);
  write_ans_file(values, channels);
  for (std::int16_t number = 1; number <= 5; ++number) textio::close(channels, number);
  report_failures(console, channels);
  console::set_colours(console, console::bright_white, console::keep_colour);
  // The exit status rests on failures alone; a student-count discrepancy still returns 0.
  return channels.failures.empty() ? 0 : 1;
}

}  // namespace output
