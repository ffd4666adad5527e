// The two Unicode character properties that the guess reader relies on.
#pragma once

namespace dice_guess {

// Whether the code point has the Unicode White_Space property.
bool is_white_space(char32_t c);

// The decimal value 0 to 9 of a digit of general category Nd, or -1 for any
// other code point.
int digit_value(char32_t c);

}  // namespace dice_guess
