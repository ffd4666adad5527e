// dice-guess: a console game of guessing the roll of a die.
#include "main_loop.h"

int main() { dice_guess::run_app(); }
