// UTF-8 as the Unicode standard defines it (chapter 3, table 3-7 "Well-Formed
// UTF-8 Byte Sequences"). Whatever does not fit that table is ill-formed and
// stands for U+FFFD, one per maximal subpart ("U+FFFD Substitution of Maximal
// Subparts"), so that no byte sequence can pass for a character it is not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/ascii_scan.h"

namespace dice_guess::utf8 {

inline constexpr char32_t replacement_character = 0xFFFD;
inline constexpr std::string_view encoded_replacement_character = "\xEF\xBF\xBD";

// What a byte says when it starts a sequence: how long the sequence is (0 when
// the byte cannot start one) and the range its second byte must lie in.
struct lead_byte {
    std::uint8_t length;
    std::uint8_t second_min;
    std::uint8_t second_max;
};

constexpr lead_byte classify_lead(unsigned char b) {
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

// The range that byte number `index` (1, 2 or 3) of a sequence must lie in.
constexpr bool fits_continuation(lead_byte lead, std::size_t index, unsigned char b) {
    return index == 1 ? (b >= lead.second_min && b <= lead.second_max) : (b >= 0x80 && b <= 0xBF);
}

struct decoded {
    char32_t code_point;  // U+FFFD for an ill-formed subpart
    std::size_t length;   // bytes taken, at least 1
};

// Decodes the character that starts at text[pos], pos < text.size().
constexpr decoded decode_at(std::string_view text, std::size_t pos) {
    const auto lead_value = static_cast<unsigned char>(text[pos]);
    const lead_byte lead = classify_lead(lead_value);
    if (lead.length == 1) return {lead_value, 1};
    if (lead.length == 0) return {replacement_character, 1};
    char32_t cp = lead_value & (0x7F >> lead.length);
    for (std::size_t i = 1; i < lead.length; ++i) {
        if (pos + i >= text.size()) return {replacement_character, i};
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if (!fits_continuation(lead, i, b)) return {replacement_character, i};
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, lead.length};
}

// How many bytes from the start are whole, well-formed characters other than
// CR and LF.
inline std::size_t clean_prefix(const char* p, std::size_t n) {
    std::size_t i = 0;
    for (;;) {
        i += ascii_scan::plain_prefix(p + i, n - i);
        // Runs of non-ASCII characters, such as digits of other scripts, are
        // taken here without going back to the ASCII scan for each one.
        while (i < n && static_cast<unsigned char>(p[i]) >= 0x80) {
            const lead_byte lead = classify_lead(static_cast<unsigned char>(p[i]));
            if (lead.length == 0 || n - i < lead.length) return i;
            if (!fits_continuation(lead, 1, static_cast<unsigned char>(p[i + 1]))) return i;
            for (std::size_t k = 2; k < lead.length; ++k) {
                if (!fits_continuation(lead, k, static_cast<unsigned char>(p[i + k]))) return i;
            }
            i += lead.length;
        }
        if (i == n || p[i] == '\r' || p[i] == '\n') return i;
    }
}

}  // namespace dice_guess::utf8
