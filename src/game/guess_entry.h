// What the player's guess entry means: a whole number or none, and the verdict
// that it earns against the die. The entry is read as it arrives, piece by
// piece, keeping only where the reading stands: no entry, however long, is
// held whole.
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

enum class guess_verdict { won, lost, out_of_range, not_a_number };

// Where in the grammar of a whole number the reading stands: white space, at
// most one sign, digits of any script with single underscores between them,
// white space.
enum class number_phase : unsigned char {
    leading_space,
    first_digit,             // after the sign, if any: a digit must come
    digits,
    digit_after_underscore,  // a digit must come
    trailing_space,
    no_number,               // nothing that follows can make it a number
};

struct number_scan {
    number_phase phase = number_phase::leading_space;
    std::size_t count = 0;  // digits so far, leading zeros counted
    char32_t zero = U'0';   // the zero of the last digit's decade

    bool is_number() const { return phase == number_phase::digits || phase == number_phase::trailing_space; }
};

// What a verdict needs of the digits: the sign, and the value while it is at
// most ten.
struct verdict_digits {
    bool negative = false;
    int value = 0;  // capped at 10: anything above 6 is out of range alike

    void minus() { negative = true; }
    void digit(int digit) { value = value * 10 + digit < 10 ? value * 10 + digit : 10; }
    bool wants_values() const { return value < 10; }
};

// Reads a guess entry as it arrives: take() each piece of the entry in order
// (UTF-8, well-formed, each piece ending on a character boundary), then ask
// for the verdict.
class guess_reader {
public:
    void take(std::string_view piece) {
        // One ASCII digit, by far the most common entry, is read inline.
        if (scan_.phase == number_phase::leading_space && piece.size() == 1 &&
            static_cast<unsigned char>(piece[0] - '0') < 10) {
            scan_.phase = number_phase::digits;
            scan_.count = 1;
            digits_.value = piece[0] - '0';
            return;
        }
        take_slowly(piece);
    }

    // Judges the entry read so far against the die (1 to 6), by its true value.
    guess_verdict verdict(int dice) const {
        if (!scan_.is_number()) return guess_verdict::not_a_number;
        if (digits_.value == 0) return guess_verdict::out_of_range;  // zero, also as -0
        if (digits_.negative) return guess_verdict::not_a_number;
        if (digits_.value > 6) return guess_verdict::out_of_range;
        return digits_.value == dice ? guess_verdict::won : guess_verdict::lost;
    }

private:
    void take_slowly(std::string_view piece);

    number_scan scan_;
    verdict_digits digits_;
};

// Keeps every digit of the number, for callers that want its value.
struct value_digits {
    whole_number number;

    void minus() { number.negative = true; }
    void digit(int value) {
        if (value != 0 || !number.magnitude.empty()) number.magnitude.push_back(static_cast<char>('0' + value));
    }
    static bool wants_values() { return true; }
};

// Reads an entry as guess_reader does, keeping its value.
class whole_number_reader {
public:
    void take(std::string_view piece);
    // The number, or nullopt when the entry read so far is none.
    std::optional<whole_number> number() const;

private:
    number_scan scan_;
    value_digits digits_;
};

// Reads a whole entry (UTF-8): a whole number, or nullopt when it is none.
inline std::optional<whole_number> read_whole_number(std::string_view entry) {
    whole_number_reader reader;
    reader.take(entry);
    return reader.number();
}

// Judges a whole entry against the die (1 to 6) by the true value of the entry.
inline guess_verdict judge_guess(std::string_view entry, int dice) {
    guess_reader reader;
    reader.take(entry);
    return reader.verdict(dice);
}

}  // namespace dice_guess
