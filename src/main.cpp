// dice-guess: a console game of guessing the roll of a die.
#include <exception>
#include <new>
#include <string_view>

#include "console/standard_console.h"
#include "main_loop.h"

namespace {

// One line on standard error, built without allocating: this may be the
// report that memory ran out.
void report(std::string_view what) {
    char line[512];
    std::size_t size = 0;
    for (const std::string_view part : {std::string_view("dice-guess: "), what, dice_guess::standard_line_break}) {
        const std::size_t n = part.size() < sizeof line - size ? part.size() : sizeof line - size;
        part.copy(line + size, n);
        size += n;
    }
    dice_guess::write_standard_error(std::string_view(line, size));
}

}  // namespace

int main() {
    try {
        dice_guess::run_app();
    } catch (const dice_guess::console_failure& failure) {
        report(failure.what());
        return 1;
    } catch (const std::bad_alloc&) {
        report("out of memory");
        return 1;
    } catch (const std::exception& failure) {  // such as no randomness to seed the die
        report(failure.what());
        return 1;
    }
    return 0;
}
