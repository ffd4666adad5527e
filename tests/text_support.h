// Text helpers that several tests share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/utf8.h"

namespace dice_guess::test {

inline std::string repeat(std::string_view text, std::size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

// Text given by code point, spelled as UTF-8.
inline std::string u8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        char encoded[utf8::max_length];
        out.append(encoded, utf8::encode(c, encoded));
    }
    return out;
}

// U+FFFD, the replacement character, as UTF-8.
inline const std::string fffd = "\xEF\xBF\xBD";

}  // namespace dice_guess::test
