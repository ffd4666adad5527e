// The life of the program: the first turn, then the replay question after
// every turn until the player answers no.
#pragma once

#include "console/console.h"
#include "game/replay_answer.h"
#include "game/turn.h"

namespace dice_guess {

// Plays on the given console and die; returns when the player answers no or
// input ends.
template <console Console, die Die>
void run_app(Console& io, Die& source) {
    io.say_line("Running application...");
    for (;;) {
        if (play_turn(io, source) == turn_end::input_ended) return;
        for (;;) {
            replay_answer response;
            if (!io.ask_line("Do you want to run the app again? (yes/no) ", response)) return;
            if (response.is_no()) {
                io.say_line("Exiting the application.");
                return;
            }
            if (response.is_yes()) break;
            io.say_line("Invalid response. Please enter 'yes' or 'no'.");
        }
        io.say_line("Running application again...");
    }
}

// Plays on the standard streams with a fair die. A failure of the streams
// ends the program there, with a line on standard error and status 1.
void run_app();

}  // namespace dice_guess
