// The key check on whole classes, generated: a question keyed with an
// option the weaker students choose is found by the rest scores, though
// the right option is chosen by fewer than half; a hard question keyed
// right, whose key the stronger students choose, is not.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "output/key_check.hpp"
#include "tests/support/reading_ways.hpp"
#include "tests/support/scratch_folder.hpp"

namespace app {
namespace {

constexpr int students = 300;
constexpr int questions = 60;
constexpr int studied = 23;  // the question made odd

// A repeatable stream of numbers in [0, 1).
struct Numbers {
  std::uint64_t state;
  double operator()() {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  }
};

enum class Odd { miskeyed, hard };

// Question q's right option is "ABCDE"[q % 5]. A student of ability a
// (0 to 1, evenly spread) leaves 5% of the answers blank and chooses the
// right option of an ordinary question with 0.1 + 0.85 a, another option
// else. The studied question, miskeyed: its right option chosen with 0.9 a
// (45% of the class), the option after it, which the key gives, with
// 0.6 (1 - a) (30%); hard: its key, the right option, chosen with 0.7 a
// (35%), the option after it with 0.6 - 0.4 a (40%). The other options
// share the rest.
std::string generated_class(Odd odd, std::uint64_t seed) {
  Numbers next{seed};
  std::string text = "SH3,Key,,,,,,";
  for (int q = 1; q <= questions; ++q) {
    const int right = q % 5;
    const int key = q == studied && odd == Odd::miskeyed ? (right + 1) % 5 : right;
    (text += ',') += "ABCDE"[key];
  }
  text += ",\r\nFH,Course,,,,,,," + std::to_string(questions) + "," + std::to_string(students) + ",\r\n";
  for (int s = 0; s < students; ++s) {
    const double ability = next();
    text += "SD," + std::to_string(1000000 + s) + ",G1,,,,,";
    for (int q = 1; q <= questions; ++q) {
      text += ',';
      if (next() < 0.05) continue;
      const int right = q % 5;
      double first = 0.1 + 0.85 * ability;  // the right option
      double second = 0;                    // the option after it
      if (q == studied) {
        first = odd == Odd::miskeyed ? 0.9 * ability : 0.7 * ability;
        second = odd == Odd::miskeyed ? 0.6 * (1 - ability) : 0.6 - 0.4 * ability;
      }
      const double chance = next();
      int option = right;
      if (chance >= first && chance < first + second) {
        option = (right + 1) % 5;
      } else if (chance >= first + second) {
        // The rest evenly over the options not yet named.
        const int others = second > 0 ? 3 : 4;
        const int skip = second > 0 ? 2 : 1;
        option = (right + skip + static_cast<int>(next() * others)) % 5;
      }
      text += "abcdeABCDE"[option + (next() < 0.5 ? 5 : 0)];
    }
    text += ",\r\n";
  }
  return text;
}

std::vector<std::string> key_findings(const tests::ScratchFolder& folder, const std::string& course) {
  const tests::Reading reading = tests::read_course(folder, course, StudentLines::one_pass_where_plain);
  return output::check_answer_key(reading.values).lines;
}

TEST(KeyCheckClasses, AMiskeyTheWeakerStudentsChooseIsFoundAndAHardQuestionKeyedRightIsNot) {
  tests::ScratchFolder folder;
  const std::string studied_line = " question " + std::to_string(studied) + ": ";
  int miskeys_found = 0;
  int hard_named = 0;
  int others_named = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    for (const std::string& line : key_findings(folder, generated_class(Odd::miskeyed, seed))) {
      if (line.starts_with(studied_line)) {
        ++miskeys_found;
        EXPECT_NE(line.find(" who scored "), std::string::npos) << line;
      } else {
        ++others_named;
      }
    }
    for (const std::string& line : key_findings(folder, generated_class(Odd::hard, seed))) {
      if (line.starts_with(studied_line)) {
        ++hard_named;
      } else {
        ++others_named;
      }
    }
  }
  EXPECT_GE(miskeys_found, 19);
  EXPECT_EQ(hard_named, 0);
  EXPECT_EQ(others_named, 0) << "questions keyed right, chosen most by the stronger students";
}

}  // namespace
}  // namespace app
