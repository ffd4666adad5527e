// One turn of the game: roll the die, ask for a guess, show the die, judge.
#pragma once

#include <concepts>
#include <random>
#include <string_view>

#include "console/console.h"
#include "game/guess_entry.h"

namespace dice_guess {

// Where a turn's die value comes from: roll_die gives a value from 1 to 6.
// Tests put a fixed sequence here.
template <class T>
concept die = requires(T& source) {
    { source.roll_die() } -> std::convertible_to<int>;
};

// A fair die: one generator for the whole run, seeded once from the system's
// randomness.
class random_die {
public:
    random_die() : engine_(std::random_device{}()) {}
    int roll_die() { return faces_(engine_); }

private:
    std::mt19937 engine_;
    std::uniform_int_distribution<int> faces_{1, 6};
};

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
// case nothing is written after the prompt. Inlined into the game loop: a
// turn of scripted play is a few hundred instructions, and a call's
// register saves were a tenth of them.
template <console Console, die Die>
[[gnu::always_inline]] inline turn_end play_turn(Console& io, Die& source) {
    const int dice = source.roll_die();
    io.say_line("Guess the Roll Dice! ");
    guess_reader entry;
    if (!io.ask_line("Enter a number between 1 & 6 \n", entry)) return turn_end::input_ended;
    const guess_verdict verdict = entry.verdict(dice);
    io.say_line("--------------------");
    const char msg[] = {'T', 'h', 'e', ' ', 'D', 'i', 'c', 'e', ' ', 'i', 's', ' ', static_cast<char>('0' + dice), ' '};
    io.say_line(std::string_view(msg, sizeof msg));
    io.say_line(verdict_line(verdict));
    return turn_end::played;
}

}  // namespace dice_guess
