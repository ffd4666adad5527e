// UTF-8 as the Unicode standard defines it (chapter 3, table 3-7 "Well-Formed
// UTF-8 Byte Sequences"): decoding one character, and encoding one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace dice_guess::utf8 {

inline constexpr char32_t replacement_character = 0xFFFD;

// The most bytes one character takes.
inline constexpr std::size_t max_length = 4;

// What a byte says when it starts a sequence: how long the sequence is (0 when
// the byte cannot start one) and the range its second byte must lie in.
struct lead_byte {
    std::uint8_t length;
    std::uint8_t second_min;
    std::uint8_t second_max;
};

constexpr lead_byte lead_of(unsigned char b) {
    if (b < 0x80) return {1, 0, 0};
    if (b < 0xC2) return {0, 0, 0};  // continuation bytes, overlong C0 and C1
    if (b < 0xE0) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};  // no overlong forms
    if (b == 0xED) return {3, 0x80, 0x9F};  // no surrogates
    if (b < 0xF0) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};  // no overlong forms
    if (b < 0xF4) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};  // nothing above U+10FFFF
    return {0, 0, 0};
}

constexpr bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

struct decoded {
    char32_t code_point;  // U+FFFD for bytes that form no character
    std::size_t length;   // bytes taken, at least 1
};

// Decodes the character that starts at p, of the n > 0 bytes there. Bytes
// that form no character give U+FFFD; how many of them are taken does not
// matter to the game, as long as it is at least one.
constexpr decoded decode(const char* p, std::size_t n) {
    const auto byte = [p](std::size_t i) { return static_cast<unsigned char>(p[i]); };
    const unsigned char b0 = byte(0);
    if (b0 < 0x80) return {b0, 1};
    const lead_byte lead = lead_of(b0);
    if (lead.length == 0 || n < lead.length) return {replacement_character, 1};
    if (static_cast<unsigned char>(byte(1) - lead.second_min) > lead.second_max - lead.second_min) {
        return {replacement_character, 1};
    }
    if (lead.length == 2) return {static_cast<char32_t>((b0 & 0x1F) << 6 | (byte(1) & 0x3F)), 2};
    if (!is_continuation(byte(2))) return {replacement_character, 1};
    if (lead.length == 3) {
        return {static_cast<char32_t>((b0 & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F)), 3};
    }
    if (!is_continuation(byte(3))) return {replacement_character, 1};
    return {static_cast<char32_t>((b0 & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F)),
            4};
}

// Writes the UTF-8 of code point c (at most U+10FFFF) at `out`; returns the
// bytes written: six bits of c in each byte after the first, from the last
// back, and the rest after the lead byte's marks (as many ones as bytes).
constexpr std::size_t encode(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    const std::size_t length = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    for (std::size_t k = length - 1; k > 0; --k, c >>= 6) out[k] = static_cast<char>(0x80 | (c & 0x3F));
    out[0] = static_cast<char>(0xFF << (8 - length) | c);
    return length;
}

// Where a piece of the n bytes at p may end without cutting short a character
// that the bytes after it could complete: before a last lead byte whose
// sequence would run past the end, else at the end.
constexpr std::size_t whole_characters_end(const char* p, std::size_t n) {
    std::size_t k = n;
    while (k > 0 && n - k < max_length - 1 && is_continuation(static_cast<unsigned char>(p[k - 1]))) --k;
    if (k == 0) return n;
    const std::size_t length = lead_of(static_cast<unsigned char>(p[k - 1])).length;
    return length > n - k + 1 ? k - 1 : n;
}

}  // namespace dice_guess::utf8
