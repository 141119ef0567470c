// The key check: the questions whose answer key looks wrong, told from the
// codes the class's answers were given. For each question from 1 to the
// declared question count (at most 100), with the key and the count as the
// last answer-key and header records leave them:
// - no usable key: the key entry is not one of A to E, and a student record
//   reached the question;
// - key contradicted: at least 10 students answered it, and the option
//   chosen most after the key (the first in A to E order on a tie) was
//   chosen by more students than the key, and by at least half of those
//   who answered; or the key was chosen by no one;
// - key contradicted by the rest scores, for a question not named above,
//   when at least 10 questions are checked and at least 20 students
//   answered it: a record's rest score is the number of its other
//   positions up to its codes' end coded "." under a key entry of A to E.
//   The key is chosen by n_K with scores adding up to S_K, another option B
//   by n_B with S_B; the key is contradicted when n_K >= 5 and the B of the
//   highest mean score among those with n_B >= 5 (the first in A to E order
//   on a tie) has a mean higher by at least a tenth of Q - 1:
//   10 * (S_B * n_K - S_K * n_B) >= (Q - 1) * n_B * n_K. A hard question
//   keyed right, whose stronger students choose the key, is not named.
// A file without an answer-key record, a header record or student records
// has no findings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "coursefile/course_values.hpp"

namespace output {

constexpr std::size_t shown_key_findings = 10;

struct KeyFindings {
  int checked = 0;                 // the questions checked; 0: the check did not run
  std::uint64_t found = 0;         // the questions found
  std::vector<std::string> lines;  // the first shown_key_findings, in question order
  std::uint64_t left_out = 0;      // further questions found
};

// " answer key: 2 of 60 questions look wrong", " answer key: no question of
// 60 looks wrong": the line before the questions found.
std::string key_check_heading(const KeyFindings& findings);

KeyFindings check_answer_key(const coursefile::CourseValues& values);

}  // namespace output
