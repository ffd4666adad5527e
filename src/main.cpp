// dice-guess: a console game of guessing the roll of a die.
#include <string>

#include <unistd.h>

#include "console/console.h"
#include "main_loop.h"

int main() {
    try {
        dice_guess::run_app();
    } catch (const dice_guess::console_failure& failure) {
        const std::string message = std::string("dice-guess: ") + failure.what() + "\n";
        (void)!::write(2, message.data(), message.size());
        return 1;
    }
    return 0;
}
