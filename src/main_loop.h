// The life of the program: the first turn, then the replay question after
// every turn until the player answers no.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/console.h"
#include "game/turn.h"

namespace dice_guess {

// The player's answer to the replay question, kept as far as the comparison
// needs it: its first bytes, and its length.
class replay_answer {
public:
    void take(std::string_view piece) {
        for (std::size_t i = 0; i < piece.size() && size_ + i < kept; ++i) first_[size_ + i] = piece[i];
        // Any length past what is kept is as good as another.
        size_ = piece.size() > kept + 1 - size_ ? kept + 1 : size_ + piece.size();
    }

    // Whether the answer, lower-cased, is `lower` (itself lower-case ASCII, at
    // most four letters). Only Y, E, S, N and O lower-case to y, e, s, n and o,
    // so folding ASCII letters is the whole of the Unicode lower-case
    // comparison for the answers asked for.
    bool is(std::string_view lower) const {
        if (size_ != lower.size()) return false;
        for (std::size_t i = 0; i < lower.size(); ++i) {
            char c = first_[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != lower[i]) return false;
        }
        return true;
    }

private:
    static constexpr std::size_t kept = 4;
    char first_[kept] = {};
    std::size_t size_ = 0;  // at most kept + 1
};

// Plays on the given console and die; returns when the player answers no or
// input ends.
template <console Console, die Die>
void run_app(Console& io, Die& source) {
    io.say_line("Running application...");
    if (play_turn(io, source) == turn_end::input_ended) return;
    for (;;) {
        replay_answer response;
        if (!io.ask_line("Do you want to run the app again? (yes/no) ", response)) return;
        if (response.is("no")) {
            io.say_line("Exiting the application.");
            return;
        }
        if (response.is("yes")) {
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
