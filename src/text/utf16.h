// UTF-16, as the Windows console gives it, turned into UTF-8. A surrogate pair
// split between two reads is joined; a surrogate without its partner stands
// for U+FFFD, as any other ill-formed code unit would.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dice_guess::utf16 {

// The most bytes one call of to_utf8::finish or a held surrogate adds.
inline constexpr std::size_t max_utf8_size = 4;

// Writes the UTF-8 of code point c at `out`; returns the bytes written.
constexpr std::size_t encode(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | c >> 6);
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | c >> 12);
        out[1] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | c >> 18);
    out[1] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out[2] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

constexpr bool is_high_surrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Turns UTF-16 into UTF-8 across reads: a high surrogate at the end of one
// read waits for the next.
class to_utf8 {
public:
    // Converts `units` to `out`, which has room for 3 bytes a unit and
    // max_utf8_size more; returns the bytes written.
    template <class Unit>  // char16_t, or the wchar_t of Windows
    std::size_t convert(const Unit* units, std::size_t count, char* out) {
        static_assert(sizeof(Unit) == 2);
        std::size_t size = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const auto u = static_cast<char16_t>(units[i]);
            if (held_ != 0) {
                const char16_t high = held_;
                held_ = 0;
                if (is_low_surrogate(u)) {
                    size += encode(0x10000 + ((char32_t{high} - 0xD800) << 10) + (u - 0xDC00), out + size);
                    continue;
                }
                size += encode(0xFFFD, out + size);
            }
            if (is_high_surrogate(u)) {
                held_ = u;
            } else {
                size += encode(is_low_surrogate(u) ? char32_t{0xFFFD} : char32_t{u}, out + size);
            }
        }
        return size;
    }

    // Input has ended: a high surrogate still waiting has no partner.
    std::size_t finish(char* out) {
        if (held_ == 0) return 0;
        held_ = 0;
        return encode(0xFFFD, out);
    }

private:
    char16_t held_ = 0;
};

}  // namespace dice_guess::utf16
