// The two Unicode character properties that the guess reader relies on.
#pragma once

namespace dice_guess {

// White space among the ASCII characters: space, and tab to carriage return.
constexpr bool is_ascii_white_space(char32_t c) { return c == U' ' || c - U'\t' <= U'\r' - U'\t'; }

// Whether the code point has the Unicode White_Space property.
bool is_white_space(char32_t c);

// The decimal value 0 to 9 of a digit of general category Nd, or -1 for any
// other code point.
int digit_value(char32_t c);

}  // namespace dice_guess
