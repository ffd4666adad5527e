#include "main_loop.h"

#include <new>

#include "console/standard_console.h"

namespace dice_guess {

void run_app() {
    standard_console io = make_standard_console();
    random_die source;
    try {
        run_app(io, source);
    } catch (const std::bad_alloc&) {
        // Out of memory is reported last, after what the player was to see.
        try {
            io.flush();
        } catch (const console_failure&) {
        }
        throw;
    }
    io.flush();
}

}  // namespace dice_guess
