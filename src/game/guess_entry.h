// What the player's guess entry means: a whole number or none, and the verdict
// that it earns against the die.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dice_guess {

// A signed whole number of any size, as its decimal digits.
struct whole_number {
    bool negative = false;  // never set for zero
    std::string magnitude;  // ASCII digits without leading zeros; empty for zero

    bool operator==(const whole_number&) const = default;
};

// The most digits an entry may have, leading zeros counted, underscores not.
inline constexpr std::size_t max_digits = 4300;

// Reads an entry (UTF-8) as white space, at most one sign, digits of any
// script with single underscores between them, and white space. Anything else,
// or more than max_digits digits, is no number.
std::optional<whole_number> read_whole_number(std::string_view entry);

enum class guess_verdict { won, lost, out_of_range, not_a_number };

// Judges any entry against the die (1 to 6) by the true value of the entry.
guess_verdict judge_any_guess(std::string_view entry, int dice);

// Judges an entry against the die (1 to 6) by the true value of the entry.
inline guess_verdict judge_guess(std::string_view entry, int dice) {
    // One ASCII digit, by far the most common entry, is judged inline.
    if (entry.size() == 1 && entry[0] >= '0' && entry[0] <= '9') {
        const int guess = entry[0] - '0';
        if (guess == 0 || guess > 6) return guess_verdict::out_of_range;
        return guess == dice ? guess_verdict::won : guess_verdict::lost;
    }
    return judge_any_guess(entry, dice);
}

}  // namespace dice_guess
