// UTF-16, as the Windows console gives it, turned into UTF-8. A surrogate pair
// split between two reads is joined; a surrogate without its partner stands
// for U+FFFD, as any other ill-formed code unit would.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/utf8.h"

namespace dice_guess::utf16 {

// The most bytes one call of to_utf8::finish or a held surrogate adds.
inline constexpr std::size_t max_utf8_size = utf8::max_length;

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
                    size += utf8::encode(0x10000 + ((char32_t{high} - 0xD800) << 10) + (u - 0xDC00), out + size);
                    continue;
                }
                size += utf8::encode(0xFFFD, out + size);
            }
            if (is_high_surrogate(u)) {
                held_ = u;
            } else {
                size += utf8::encode(is_low_surrogate(u) ? char32_t{0xFFFD} : char32_t{u}, out + size);
            }
        }
        return size;
    }

    // Input has ended: a high surrogate still waiting has no partner.
    std::size_t finish(char* out) {
        if (held_ == 0) return 0;
        held_ = 0;
        return utf8::encode(0xFFFD, out);
    }

private:
    char16_t held_ = 0;
};

}  // namespace dice_guess::utf16
