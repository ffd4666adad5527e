// The system's message for an error as the one-line report of a failure
// gives it: without its closing period, its line end and the spaces around
// them ("Access is denied. \r\n" is reported as "Access is denied"), or its
// number where the system has no message.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dice_guess::system_message {

// The size of the message in `units[0, size)` without that end.
template <typename Unit>
constexpr std::size_t trimmed_size(const Unit* units, std::size_t size) {
    while (size > 0 && (units[size - 1] == Unit('\r') || units[size - 1] == Unit('\n') ||
                        units[size - 1] == Unit('.') || units[size - 1] == Unit(' '))) {
        --size;
    }
    return size;
}

// The most bytes of number_text: "error " and ten digits.
inline constexpr std::size_t max_number_text = 16;

// What stands for the message of an error that the system has none for:
// "error " and its number, at `text`; returns its size.
inline std::size_t number_text(std::uint32_t error, char* text) {
    constexpr std::string_view prefix = "error ";
    prefix.copy(text, prefix.size());
    return static_cast<std::size_t>(std::to_chars(text + prefix.size(), text + max_number_text, error).ptr - text);
}

}  // namespace dice_guess::system_message
