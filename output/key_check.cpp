#include "output/key_check.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "coursefile/options.hpp"

namespace output {

namespace {

// Fewer students than this answering a question tell nothing about it.
constexpr std::uint64_t fewest_answering = 10;

using coursefile::option_letters;

std::string question_line(int q, std::string_view finding) {
  return " question " + std::to_string(q) + ": " + std::string(finding);
}

using KindCounts = std::array<std::uint64_t, coursefile::code_kinds>;
using RestScores = std::array<std::uint64_t, coursefile::other_code>;

// The rest-score rule asks this much of a class and of a question.
constexpr int fewest_questions = 10;
constexpr std::uint64_t fewest_answering_for_scores = 20;
constexpr std::uint64_t fewest_choosing = 5;

// 100 * score / (chosen * others), rounded half up.
std::uint64_t percent(std::uint64_t score, std::uint64_t chosen, std::uint64_t others) {
  const std::uint64_t whole = chosen * others;
  return (200 * score + whole) / (2 * whole);
}

std::optional<std::string> finding(int q, int questions, std::string_view entry, std::uint64_t reached,
                                   const KindCounts& codes, const RestScores& scores) {
  if (reached == 0) return std::nullopt;
  const std::optional<int> key = coursefile::option_of(entry);
  if (!key) {
    return question_line(
        q, entry.empty() ? std::string("no key") : "key \"" + coursefile::kept_text(entry) + "\" is not A to E");
  }
  std::uint64_t answered = 0;
  for (const std::uint64_t count : codes) answered += count;
  if (answered < fewest_answering) return std::nullopt;
  const auto chosen = [&codes](int option) {
    return codes[static_cast<std::size_t>(coursefile::option_a_code + option)];
  };
  const auto score = [&scores](int option) {
    return scores[static_cast<std::size_t>(coursefile::option_a_code + option)];
  };
  const char key_letter = option_letters[static_cast<std::size_t>(*key)];
  int most = *key == 0 ? 1 : 0;
  for (int option = most + 1; option < coursefile::option_count; ++option) {
    if (option != *key && chosen(option) > chosen(most)) most = option;
  }
  const std::uint64_t keyed = codes[coursefile::keyed_code];
  // Chosen by more than the key and by half of those who answered, or the
  // key chosen by no one while another option was.
  if ((chosen(most) > keyed && 2 * chosen(most) >= answered) || (keyed == 0 && chosen(most) > 0)) {
    return question_line(q, "key " + std::string(1, key_letter) + " chosen by " + std::to_string(keyed) + " of " +
                                std::to_string(answered) + "; " + option_letters[static_cast<std::size_t>(most)] +
                                " chosen by " + std::to_string(chosen(most)));
  }
  // The key is contradicted by the students' rest scores: those who chose
  // another option scored higher on the other questions, by at least a
  // tenth of them, than those who chose the key. Exact in whole numbers.
  if (questions < fewest_questions || answered < fewest_answering_for_scores || keyed < fewest_choosing) {
    return std::nullopt;
  }
  const std::uint64_t key_score = scores[coursefile::keyed_code];
  int best = -1;
  for (int option = 0; option < coursefile::option_count; ++option) {
    if (option == *key || chosen(option) < fewest_choosing) continue;
    // A higher mean: score / chosen above the best's.
    if (best < 0 || score(option) * chosen(best) > score(best) * chosen(option)) best = option;
  }
  if (best < 0) return std::nullopt;
  const std::uint64_t others = static_cast<std::uint64_t>(questions - 1);
  const std::uint64_t n_b = chosen(best);
  const std::uint64_t s_b = score(best);
  if (s_b * keyed < key_score * n_b || 10 * (s_b * keyed - key_score * n_b) < others * n_b * keyed) {
    return std::nullopt;
  }
  return question_line(q, "key " + std::string(1, key_letter) + " chosen by " + std::to_string(keyed) + " who scored " +
                              std::to_string(percent(key_score, keyed, others)) + "% on the others; " +
                              option_letters[static_cast<std::size_t>(best)] + " chosen by " + std::to_string(n_b) +
                              " who scored " + std::to_string(percent(s_b, n_b, others)) + "%");
}

}  // namespace

KeyFindings check_answer_key(const coursefile::CourseValues& values) {
  const coursefile::RunTally& tally = values.tally;
  KeyFindings findings;
  if (!tally.answer_key_read || !tally.header_read || tally.student_records == 0) return findings;
  const auto& counts = tally.code_counts;
  const int questions =
      static_cast<int>(std::clamp<std::int64_t>(tally.declared_questions, 0, coursefile::checked_questions));
  // The records that reach question q: those whose codes go as far.
  std::uint64_t reached = 0;
  for (int answers = questions; answers <= coursefile::checked_questions; ++answers) {
    reached += counts.records_by_answers[static_cast<std::size_t>(answers)];
  }
  std::vector<std::string> found;
  for (int q = questions; q >= 1; --q) {
    const std::optional<std::string> line =
        finding(q, questions, coursefile::key_entry(values, q), reached, counts.codes[static_cast<std::size_t>(q - 1)],
                counts.rest_scores[static_cast<std::size_t>(q - 1)]);
    if (line) found.push_back(*line);
    reached += counts.records_by_answers[static_cast<std::size_t>(q - 1)];
  }
  std::reverse(found.begin(), found.end());  // in question order
  findings.checked = questions;
  findings.found = found.size();
  if (found.size() > shown_key_findings) {
    findings.left_out = found.size() - shown_key_findings;
    found.resize(shown_key_findings);
  }
  findings.lines = std::move(found);
  return findings;
}

std::string key_check_heading(const KeyFindings& findings) {
  const std::string of_questions = std::to_string(findings.checked);
  if (findings.found == 0) return " answer key: no question of " + of_questions + " looks wrong";
  return " answer key: " + std::to_string(findings.found) + " of " + of_questions +
         (findings.found == 1 ? " questions looks wrong" : " questions look wrong");
}

}  // namespace output
