// The options a question offers and how the course file writes them: the
// letters A to E, in either case, and the digits 1 to 5 that stand for
// them in the response codes. Every reading of an answer or a key entry as
// an option goes through here.
#pragma once

#include <optional>
#include <string_view>

namespace coursefile {

inline constexpr int option_count = 5;
inline constexpr std::string_view option_letters = "ABCDE";
inline constexpr std::string_view option_digits = "12345";
static_assert(option_letters.size() == option_count && option_digits.size() == option_count);

// Lower case reads as upper case, but only for the option letters: another
// letter of an answer keeps its case, so that it never reads as an option.
constexpr bool is_lower_option(char c) { return c >= 'a' && c < 'a' + option_count; }
constexpr bool is_option_letter(char c) { return c >= 'A' && c < 'A' + option_count; }

constexpr char upper_option(char c) { return is_lower_option(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// The digit of an option letter read as upper case ("1" for A).
constexpr char option_digit(char upper) { return static_cast<char>(upper - 'A' + option_digits[0]); }

// The option (0 for A) that a key entry of one upper-case letter names;
// nullopt for any other entry.
constexpr std::optional<int> option_of(std::string_view entry) {
  if (entry.size() != 1 || !is_option_letter(entry[0])) return std::nullopt;
  return entry[0] - 'A';
}

}  // namespace coursefile
