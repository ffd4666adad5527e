// The two Unicode character properties that the guess reader relies on.
#pragma once

#include <array>
#include <cstddef>

#include "game/unicode_tables.h"
#include "text/utf8.h"

namespace dice_guess {

// Whether the code point has the Unicode White_Space property.
bool is_white_space(char32_t c);

// The decimal value 0 to 9 of a digit of general category Nd, or -1 for any
// other code point.
int digit_value(char32_t c);

// The bytes that begin the UTF-8 of some white space: a character that begins
// with any other byte is no white space, which is told without decoding it.
inline constexpr auto white_space_leads = [] {
    std::array<bool, 256> leads{};
    for (const char32_t c : unicode_tables::white_space) {
        char encoded[utf8::max_length] = {};
        utf8::encode(c, encoded);
        leads[static_cast<unsigned char>(encoded[0])] = true;
    }
    return leads;
}();

}  // namespace dice_guess
