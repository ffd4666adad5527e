// The two Unicode character properties that the guess reader relies on.
#pragma once

#include <array>
#include <cstddef>

#include "game/unicode_tables.h"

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
        const char32_t lead = c < 0x80 ? c : c < 0x800 ? 0xC0 | c >> 6 : c < 0x10000 ? 0xE0 | c >> 12 : 0xF0 | c >> 18;
        leads[static_cast<std::size_t>(lead)] = true;
    }
    return leads;
}();

}  // namespace dice_guess
