// The life of the program: the first turn, then the replay question after
// every turn until the player answers no.
#pragma once

#include "console/console.h"
#include "game/turn.h"

namespace dice_guess {

// Plays on the given console and die; returns when the player answers no or
// input ends.
void run_app(console& io, die& source);

// Plays on the standard streams with a fair die. Throws console_failure when
// standard input or output fails.
void run_app();

}  // namespace dice_guess
