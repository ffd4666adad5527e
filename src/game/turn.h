// One turn of the game: roll the die, ask for a guess, show the die, judge.
#pragma once

#include <string_view>

#include "console/console.h"
#include "game/die.h"
#include "game/guess_entry.h"

namespace dice_guess {

// The line that the turn writes for a verdict.
constexpr std::string_view verdict_line(guess_verdict verdict) {
    switch (verdict) {
        case guess_verdict::won: return "You Won!";
        case guess_verdict::lost: return "You Lost!";
        case guess_verdict::out_of_range: return "Please, Enter a number between (1, 6) ";
        case guess_verdict::not_a_number: break;
    }
    return "Please, Enter a number";
}

enum class turn_end { played, input_ended };

// Plays one turn; input_ended when input ended at the guess prompt, in which
// case nothing is written after the prompt.
template <console Console, die Die>
turn_end play_turn(Console& io, Die& source) {
    const int dice = source.roll_die();
    io.say_line("Guess the Roll Dice! ");
    guess_reader entry;
    if (!io.ask_line("Enter a number between 1 & 6 \n", entry)) return turn_end::input_ended;
    const guess_verdict verdict = entry.verdict(dice);
    io.say_line("--------------------");
    char msg[] = "The Dice is 0 ";
    msg[sizeof msg - 3] = static_cast<char>('0' + dice);
    io.say_line(std::string_view(msg, sizeof msg - 1));
    io.say_line(verdict_line(verdict));
    return turn_end::played;
}

}  // namespace dice_guess
