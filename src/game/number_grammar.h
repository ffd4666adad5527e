// The grammar of a whole number, read piece by piece: white space, at most one
// sign, digits of any script with single underscores between them, white
// space. The reading keeps only where it stands and hands the sign and the
// digits to a sink, which keeps as much of the value as its caller needs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dice_guess {

// The most digits an entry may have, leading zeros counted, underscores not.
inline constexpr std::size_t max_digits = 4300;

enum class number_phase : unsigned char {
    leading_space,
    first_digit,             // after the sign, if any: a digit must come
    digits,
    digit_after_underscore,  // a digit must come
    trailing_space,
    no_number,               // nothing that follows can make it a number
};

// Where the reading of an entry stands.
struct number_state {
    number_phase phase = number_phase::leading_space;
    std::size_t count = 0;  // digits so far, leading zeros counted

    bool is_number() const { return phase == number_phase::digits || phase == number_phase::trailing_space; }
};

// What a verdict needs of the digits: the sign, and the value while it is at
// most six.
struct verdict_digits {
    static constexpr int above_six = 7;  // any value above 6, out of range alike

    bool negative = false;
    int value = 0;  // at most above_six

    void minus() { negative = true; }
    void digit(int digit) { value = value * 10 + digit < above_six ? value * 10 + digit : above_six; }
    // While the value is zero, a zero digit changes nothing.
    bool is_zero() const { return value == 0; }
    // Once the value is above six, no digit changes it.
    bool is_settled() const { return value == above_six; }
};

// A signed whole number of any size, as its decimal digits.
struct whole_number {
    bool negative = false;  // never set for zero
    std::string magnitude;  // ASCII digits without leading zeros; empty for zero

    bool operator==(const whole_number&) const = default;
};

// Every digit of the number, for callers that want its value.
struct value_digits {
    whole_number number;

    void minus() { number.negative = true; }
    void digit(int value) {
        if (value != 0 || !number.magnitude.empty()) number.magnitude.push_back(static_cast<char>('0' + value));
    }
    bool is_zero() const { return number.magnitude.empty(); }
    static bool is_settled() { return false; }
};

// Carries the reading of an entry through its next piece. Pieces end on
// character boundaries; bytes that form no character are no part of a
// number, and once the entry can no longer be one, nothing more is decoded.
// Defined for verdict_digits and value_digits.
template <class Digits>
void read_number_piece(number_state& state, std::string_view piece, Digits& digits);

}  // namespace dice_guess
