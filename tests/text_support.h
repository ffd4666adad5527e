// Text helpers that several tests share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dice_guess::test {

inline std::string repeat(std::string_view text, std::size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

// The bytes of a UTF-8 literal, as the compiler spelled them: not the
// game's encoder, which would hide its own faults.
inline std::string bytes(std::u8string_view text) { return {text.begin(), text.end()}; }

// U+FFFD, the replacement character, as UTF-8.
inline const std::string fffd = "\xEF\xBF\xBD";

}  // namespace dice_guess::test
