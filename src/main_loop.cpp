#include "main_loop.h"

#include "console/fd_console.h"

namespace dice_guess {

void run_app() {
    fd_console io(0, 1, 2);
    random_die source;
    run_app(io, source);
    io.flush();
}

}  // namespace dice_guess
