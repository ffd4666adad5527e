// The end of a system's message for an error that the one-line report of a
// failure leaves out: its closing period, its line end and the spaces
// around them ("Access is denied. \r\n" is reported as "Access is denied").
#pragma once

#include <cstddef>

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

}  // namespace dice_guess::system_message
