#include "main_loop.h"

#include <new>

#include "console/fd_console.h"

namespace dice_guess {

void run_app() {
    fd_console io(0, 1, 2);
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
