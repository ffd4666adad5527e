// Scans of long runs of bytes, eight bytes a step in a 64-bit word: plain C++
// that compiles to the same few instructions on every processor. Each scan
// says in a comment the byte loop that it must equal; the tests hold them to
// it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dice_guess::word_scan {

using word = std::uint64_t;
inline constexpr std::size_t word_size = sizeof(word);

inline word load(const char* p) {
    word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The byte b in every byte of a word.
constexpr word every_byte(unsigned char b) { return word{b} * 0x0101010101010101u; }

// The place, in memory order, of the first byte that `marks` marks (its top
// bit set); marks != 0. The byte order is a parameter so that the tests
// hold both to the byte loop, whichever order the processor has.
template <std::endian order = std::endian::native>
constexpr std::size_t first_marked(word marks) {
    if constexpr (order == std::endian::little) {
        return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
    } else {
        return static_cast<std::size_t>(std::countl_zero(marks)) / 8;
    }
}

// The top bit of every byte of v that is below `limit` (at most 0x80), and
// no other bit.
template <unsigned char limit>
constexpr word below_marks(word v) {
    static_assert(limit <= 0x80);
    return ~(((v & every_byte(0x7F)) + every_byte(0x80 - limit)) | v) & every_byte(0x80);
}

// The place of the first byte below `limit` in the word loaded from p, or
// word_size.
// Plain loop: for (i = 0; i < 8 && (unsigned char)p[i] >= limit; ++i)
template <unsigned char limit>
std::size_t first_below(const char* p) {
    const word marks = below_marks<limit>(load(p));
    return marks == 0 ? word_size : first_marked(marks);
}

// The first byte b among the n bytes at p, or nullptr: memchr a word at a
// time, for C libraries whose own goes a byte at a time. A word holds b where
// the word with b laid end to end over it (XOR) holds a zero byte.
// Plain loop: for (i = 0; i < n && p[i] != b; ++i); return i < n ? p + i : nullptr;
inline const char* find_byte(const char* p, std::size_t n, char b) {
    const word pattern = every_byte(static_cast<unsigned char>(b));
    const auto marks_at = [&](std::size_t i) { return below_marks<1>(load(p + i) ^ pattern); };
    std::size_t i = 0;
    for (; n - i >= word_size; i += word_size) {
        const word marks = marks_at(i);
        if (marks != 0) return p + i + first_marked(marks);
    }
    for (; i < n; ++i) {
        if (p[i] == b) return p + i;
    }
    return nullptr;
}

// Whether the `length` bytes at p are those at unit.
inline bool same_unit(const char* p, const char* unit, std::size_t length) {
    for (std::size_t k = 0; k < length; ++k) {
        if (p[k] != unit[k]) return false;
    }
    return true;
}

// How many of the n bytes from p repeat, whole, the `length` bytes (1 to 4)
// at `unit`: a multiple of length.
// Plain loop: for (i = 0; n - i >= length && memcmp(p + i, unit, length) == 0; i += length)
inline std::size_t repeat_run(const char* p, std::size_t n, const char* unit, std::size_t length) {
    // Short runs, the most common, one unit at a time (the row "short runs
    // one at a time" of bench/README.md); a long run a word at a time against
    // the unit laid end to end, 24 bytes being whole units of every length
    // from 1 to 4, twelve words a step (the row "twelve words a step").
    constexpr std::size_t short_run = 16;
    constexpr std::size_t period_words = 3;
    constexpr std::size_t step_words = 12;
    std::size_t i = 0;
    for (std::size_t k = 0; k < short_run; ++k, i += length) {
        if (n - i < length || !same_unit(p + i, unit, length)) return i;
    }
    char period[period_words * word_size] = {};  // each byte set below; zeroed so a slip there shows alike every run
    for (std::size_t j = 0; j < sizeof period; ++j) period[j] = unit[j % length];
    const word pattern[period_words] = {load(period), load(period + word_size), load(period + 2 * word_size)};
    const auto same_words = [&](std::size_t at, std::size_t count) {
        for (std::size_t k = 0; k < count; ++k) {
            if (load(p + at + k * word_size) != pattern[k % period_words]) return false;
        }
        return true;
    };
    while (n - i >= step_words * word_size && same_words(i, step_words)) i += step_words * word_size;
    while (n - i >= period_words * word_size && same_words(i, period_words)) i += period_words * word_size;
    while (n - i >= length && same_unit(p + i, unit, length)) i += length;
    return i;
}

}  // namespace dice_guess::word_scan
