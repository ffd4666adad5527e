#include "game/character_class.h"

#include <algorithm>

#include "game/unicode_tables.h"

namespace dice_guess {

bool is_white_space(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
    return std::binary_search(unicode_tables::white_space.begin(), unicode_tables::white_space.end(), c);
}

int digit_value(char32_t c) {
    if (c < 0x80) return (c >= '0' && c <= '9') ? static_cast<int>(c - '0') : -1;
    const auto& zeros = unicode_tables::digit_zeros;
    const auto after = std::upper_bound(zeros.begin(), zeros.end(), c);
    if (after == zeros.begin()) return -1;
    const char32_t offset = c - *(after - 1);
    return offset < 10 ? static_cast<int>(offset) : -1;
}

}  // namespace dice_guess
