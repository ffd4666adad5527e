#include "game/character_class.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/unicode_tables.h"

namespace dice_guess {
namespace {

// Both tables end well below this; everything above is neither.
constexpr char32_t table_limit = 0x20000;
constexpr unsigned block_bits = 7;  // blocks of 128 code points
constexpr std::size_t block_count = table_limit >> block_bits;

// For each block of code points, the first entry of a sorted table whose
// span, [entry, entry + span), reaches into that block or past it: a lookup
// starts there and goes at most a few entries on, instead of searching the
// whole table. The row "tables indexed by block" of bench/README.md.
template <std::size_t size>
constexpr std::array<std::uint8_t, block_count> first_entries(const std::array<char32_t, size>& table, char32_t span) {
    static_assert(size < 256);
    std::array<std::uint8_t, block_count> first{};
    std::size_t k = 0;
    for (std::size_t block = 0; block < block_count; ++block) {
        while (k < size && table[k] + span <= static_cast<char32_t>(block << block_bits)) ++k;
        first[block] = static_cast<std::uint8_t>(k);
    }
    return first;
}

constexpr auto white_space_first = first_entries(unicode_tables::white_space, 1);
constexpr auto digit_first = first_entries(unicode_tables::digit_zeros, 10);

static_assert(unicode_tables::white_space.back() < table_limit);
static_assert(unicode_tables::digit_zeros.back() + 10 <= table_limit);

}  // namespace

// ASCII, nearly every character typed, is told without the tables: the row
// "ASCII without the tables" of bench/README.md.

bool is_white_space(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
    if (c >= table_limit) return false;
    const auto& spaces = unicode_tables::white_space;
    for (std::size_t k = white_space_first[c >> block_bits]; k < spaces.size() && spaces[k] <= c; ++k) {
        if (spaces[k] == c) return true;
    }
    return false;
}

int digit_value(char32_t c) {
    if (c < 0x80) return (c >= '0' && c <= '9') ? static_cast<int>(c - '0') : -1;
    if (c >= table_limit) return -1;
    const auto& zeros = unicode_tables::digit_zeros;
    for (std::size_t k = digit_first[c >> block_bits]; k < zeros.size() && zeros[k] <= c; ++k) {
        if (c - zeros[k] < 10) return static_cast<int>(c - zeros[k]);
    }
    return -1;
}

}  // namespace dice_guess
