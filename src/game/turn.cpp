#include "game/turn.h"

#include <optional>

namespace dice_guess {

random_die::random_die() : engine_(std::random_device{}()) {}

int random_die::roll_die() { return faces_(engine_); }

std::string_view verdict_line(guess_verdict verdict) {
    switch (verdict) {
        case guess_verdict::won: return "You Won!";
        case guess_verdict::lost: return "You Lost!";
        case guess_verdict::out_of_range: return "Please, Enter a number between (1, 6) ";
        case guess_verdict::not_a_number: return "Please, Enter a number";
    }
    return "Please, Enter a number";
}

turn_end play_turn(console& io, die& source) {
    const int dice = source.roll_die();
    io.say_line("Guess the Roll Dice! ");
    const std::optional<std::string_view> entry = io.ask_line("Enter a number between 1 & 6 \n");
    if (!entry) return turn_end::input_ended;
    // The verdict first: the entry is only valid until the console's next call.
    const guess_verdict verdict = judge_guess(*entry, dice);
    io.say_line("--------------------");
    const char msg[] = {'T', 'h', 'e', ' ', 'D', 'i', 'c', 'e', ' ', 'i', 's', ' ', static_cast<char>('0' + dice), ' '};
    io.say_line(std::string_view(msg, sizeof msg));
    io.say_line(verdict_line(verdict));
    return turn_end::played;
}

}  // namespace dice_guess
