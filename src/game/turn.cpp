/*
 * Gives the text the turn prints for each guess verdict.
 */
#include "game/turn.h"

namespace dice_guess {

std::string_view verdict_line(guess_verdict verdict) {
    switch (verdict) {
        case guess_verdict::won: return "You Won!";
        case guess_verdict::lost: return "You Lost!";
        case guess_verdict::out_of_range: return "Please, Enter a number between (1, 6) ";
        case guess_verdict::not_a_number: return "Please, Enter a number";
    }
    // Only a value matching none of the four cases reaches here.
    return "Please, Enter a number";
}

}  // namespace dice_guess
