// Checks the generated character tables, code point by code point, against
// ICU: an independent copy of an older Unicode Character Database.
#include <gtest/gtest.h>

#include <cstdint>

#include <unicode/uchar.h>

#include "game/character_class.h"
#include "game/unicode_tables.h"

namespace dice_guess {
namespace {

TEST(unicode_tables, agree_with_icu_wherever_icu_assigns_the_code_point) {
    int newer_digits = 0;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        const auto cp = static_cast<char32_t>(c);
        // White_Space has been stable for many versions: it must agree everywhere.
        ASSERT_EQ(is_white_space(cp), u_hasBinaryProperty(c, UCHAR_WHITE_SPACE) != 0) << std::hex << c;
        if (u_charType(c) == U_UNASSIGNED) {
            newer_digits += digit_value(cp) >= 0;
            continue;
        }
        const int expected = u_charType(c) == U_DECIMAL_DIGIT_NUMBER ? u_charDigitValue(c) : -1;
        ASSERT_EQ(digit_value(cp), expected) << "U+" << std::hex << c;
    }
    // The tables come from a newer version than ICU's; the digits it lacks
    // come in whole decades.
    EXPECT_EQ(newer_digits % 10, 0);
    RecordProperty("digits_newer_than_icu", newer_digits);
}

TEST(unicode_tables, hold_whole_decades_of_digits_zero_to_nine) {
    const auto& zeros = unicode_tables::digit_zeros;
    for (std::size_t i = 0; i < zeros.size(); ++i) {
        const auto zero = static_cast<std::uint32_t>(zeros[i]);
        if (i > 0) {
            EXPECT_GE(zeros[i] - zeros[i - 1], 10u) << "decades overlap at U+" << std::hex << zero;
        }
        for (char32_t k = 0; k < 10; ++k) EXPECT_EQ(digit_value(zeros[i] + k), static_cast<int>(k));
        const bool follows_a_decade = i > 0 && zeros[i - 1] + 10 == zeros[i];
        if (!follows_a_decade) {
            EXPECT_EQ(digit_value(zeros[i] - 1), -1) << "U+" << std::hex << zero;
        }
    }
}

}  // namespace
}  // namespace dice_guess
