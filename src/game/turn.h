// One turn of the game: roll the die, ask for a guess, show the die, judge.
#pragma once

#include <random>
#include <string_view>

#include "console/console.h"
#include "game/guess_entry.h"

namespace dice_guess {

// Where a turn's die value comes from; tests put a fixed sequence here.
class die {
public:
    virtual ~die() = default;
    // A value from 1 to 6.
    virtual int roll_die() = 0;
};

// A fair die: one generator for the whole run, seeded once from the system's
// randomness.
class random_die final : public die {
public:
    random_die();
    int roll_die() override;

private:
    std::mt19937 engine_;
    std::uniform_int_distribution<int> faces_{1, 6};
};

// The line that the turn writes for a verdict.
std::string_view verdict_line(guess_verdict verdict);

enum class turn_end { played, input_ended };

// Plays one turn; input_ended when input ended at the guess prompt, in which
// case nothing is written after the prompt.
turn_end play_turn(console& io, die& source);

}  // namespace dice_guess
