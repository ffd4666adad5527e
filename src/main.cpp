// dice-guess: a console game of guessing the roll of a die.
#include <exception>
#include <new>
#include <string_view>

#include "console/failure.h"
#include "main_loop.h"

int main() {
    try {
        dice_guess::run_app();
    } catch (const std::bad_alloc&) {
        dice_guess::report_failure("out of memory");
    } catch (const std::exception& failure) {
        dice_guess::report_failure(failure.what());
    }
    return 0;
}
