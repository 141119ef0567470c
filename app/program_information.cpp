/*
 * Answers the two requests that need no course file: a version query and a call for the usage
 * text. information_asked takes the course name that command_line_course_name reads from the
 * command tail and compares it whole with "--version" and then with each help word the caller
 * passes. answer_information_request writes the chosen text to standard output and tells the
 * caller whether a request was answered. When it answers false, the caller goes on to treat the
 * tail as a course name or a run.
 */
#include "app/program_information.hpp"

#include "app/command_tail.hpp"
#include "console/plain_io.hpp"

namespace app {

namespace {

// The help text printed for a help word. It is a compile-time view, so it is only copied into a
// string when it is asked for.
constexpr std::string_view usage_text =
    "Usage: gbkconvert [COURSE]\n"
    "       gbkconvert --all [FOLDER]\n"
    "       gbkconvert --help | -h | --version\n"
    "\n"
    "Converts the course file of a multiple-choice examination, COURSE.GBK, into\n"
    "the three files that statistical detection reads, written beside the course\n"
    "file with its base name (an existing one is rewritten):\n"
    "  COURSE.dat  per student: student number, second student field, an empty\n"
    "              item, the response codes\n"
    "  COURSE.txt  per student: the response codes alone\n"
    "  COURSE.ans  the answer key, one question per line, coded as digits\n"
    "A response code is . for the keyed answer, 1 to 5 for the option A to E\n"
    "marked instead, - for no answer. Warnings (a student record with another\n"
    "number of answers, a multiple-version student number, a student count that\n"
    "differs from the header) wait for a key; they never stop the conversion.\n"
    "A file with no SH3, FH or SD record (saved as UTF-16, its fields separated\n"
    "by ;, empty) is not converted, and the outputs of an earlier run are left\n"
    "as they are. A UTF-8 byte-order mark at its start is skipped.\n"
    "\n"
    "Report: a run that converts ends with a short report: the course file, the\n"
    "student records and questions, the outputs; each student record that\n"
    "warned, by its line; student records read before any answer key; answers\n"
    "past question 100, which the key does not hold; what misleads a comparison\n"
    "of the students' codes, each kind at most 10 lines: student numbers that\n"
    "two or more records hold (a sheet scanned twice: the same answers), empty\n"
    "sheets, answers that are not one letter a to e, text after a record's last\n"
    "comma, a comma in field 2 or 3, a LF inside a line; and the key check, the\n"
    "questions whose key looks wrong from the answers of the class (no key, a\n"
    "key that is not A to E, a key that most students contradict, a key whose\n"
    "choosers score lower on the other questions than another option's). When\n"
    "standard output is a file or a pipe and the screen goes elsewhere, the\n"
    "report is written there too, as plain text (gbkconvert EXAM > report.txt).\n"
    "\n"
    "Command-line run: gbkconvert COURSE converts COURSE.GBK; the extension may be\n"
    "left off, and names match exactly first, then whatever their case. No dialog\n"
    "is shown and no editor is started.\n"
    "\n"
    "Whole folder: gbkconvert --all [FOLDER] converts every course file of FOLDER\n"
    "(the current folder when none is given) that the interactive list offers,\n"
    "one after the other, each as gbkconvert NAME in that folder converts it but\n"
    "without a wait at its warnings, and ends with a summary: a line per course\n"
    "file (converted, refused or failed and why, its student records, questions\n"
    "and findings), then the totals. On a terminal the summary waits for a key.\n"
    "\n"
    "Interactive run: gbkconvert alone asks whether to change the folder of the\n"
    "course files, lists the course files there to choose from (or asks for a\n"
    "path and name), converts the chosen file and opens the three outputs in the\n"
    "text editor: xdg-open on Linux, open -t on macOS, notepad on Windows. With\n"
    "two course files or more, the list's first entry converts them all, as\n"
    "--all does, and opens no editor.\n"
    "\n"
    "Plain console: when no terminal can show the screen (standard input not a\n"
    "terminal, or neither output one), the screen is plain text and every wait\n"
    "reads standard input: a key wait one key, a dialog one line (a number or a\n"
    "name picks from the list). The end of input ends every wait, so a run in a\n"
    "pipe or a script never hangs. With only standard output redirected, the\n"
    "screen is drawn on standard error.\n"
    "\n"
    "Exit status:\n"
    "  0  the course file was converted and every output written (with --all:\n"
    "     every course file of the folder)\n"
    "  1  a file of the run could not be opened, written or read, or nothing was\n"
    "     converted because the course file named does not exist, is a folder,\n"
    "     is not a course file, or could be either of two files whose names\n"
    "     differ only in case; with --all, a course file of the folder was not\n"
    "     converted, or the folder cannot be read or holds no course file\n"
    "\n"
    "Options (any other argument is the course name):\n"
    "  --all      convert every course file of a folder, then a summary\n"
    "  --help, -h print this text and exit (on Windows also /?)\n"
    "  --version  print the version and exit\n";

}  // namespace

// Returns the text to print, or nullopt when the tail names neither request. For example, with
// help words {"--help", "-h"}, the tail "-h" gives the usage text and the tail "EXAM" gives
// nullopt. With an empty list of help words, only "--version" is recognised.
std::optional<std::string> information_asked(std::string_view command_tail,
                                             std::initializer_list<std::string_view> help_words) {
  // Compares whole names only, so "--versions" or "-help" falls through and is taken as a course
  // name.
  const std::string course_name = command_line_course_name(command_tail);
  // Checked before the help words, so "--version" still gives the version if a caller also lists
  // it as a help word. GBK_VERSION has to expand to a string literal, because it is joined to the
  // literals beside it by concatenation at compile time.
  if (course_name == "--version") return "gbkconvert " GBK_VERSION "\n";
  // The caller supplies the words, so a platform can add its own help word without changing this
  // file.
  for (std::string_view word : help_words) {
    if (course_name == word) return std::string(usage_text);
  }
  return std::nullopt;
}

// True means the request was answered and written, so the run should end there instead of
// converting.
bool answer_information_request(std::string_view command_tail, std::initializer_list<std::string_view> help_words) {
  const std::optional<std::string> text = information_asked(command_tail, help_words);
  // No request was found, and nothing has been written.
  if (!text) return false;
  // Writes the exact byte count, so the text does not depend on a terminating null and goes out
  // whole, as plain bytes.
  console::plain_io::write_standard_output(text->data(), text->size());
  return true;
}

}  // namespace app
