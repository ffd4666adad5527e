// The life of the program: the first turn, then the replay question after
// every turn until the player answers no.
#pragma once

#include <optional>
#include <string_view>

#include "console/console.h"
#include "game/turn.h"

namespace dice_guess {

// Whether the answer, lower-cased, is `lower` (itself lower-case ASCII). Only
// Y, E, S, N and O lower-case to y, e, s, n and o, so folding ASCII letters is
// the whole of the Unicode lower-case comparison for the answers asked for.
constexpr bool equals_lower_case(std::string_view response, std::string_view lower) {
    if (response.size() != lower.size()) return false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        char c = response[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

// Plays on the given console and die; returns when the player answers no or
// input ends.
template <console Console, die Die>
void run_app(Console& io, Die& source) {
    io.say_line("Running application...");
    if (play_turn(io, source) == turn_end::input_ended) return;
    for (;;) {
        const std::optional<std::string_view> response = io.ask_line("Do you want to run the app again? (yes/no) ");
        if (!response) return;
        if (equals_lower_case(*response, "no")) {
            io.say_line("Exiting the application.");
            return;
        }
        if (equals_lower_case(*response, "yes")) {
            io.say_line("Running application again...");
            if (play_turn(io, source) == turn_end::input_ended) return;
        } else {
            io.say_line("Invalid response. Please enter 'yes' or 'no'.");
        }
    }
}

// Plays on the standard streams with a fair die. Throws console_failure when
// standard input or output fails.
void run_app();

}  // namespace dice_guess
