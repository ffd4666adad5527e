#include "main_loop.h"

#include "console/standard_console.h"

namespace dice_guess {

void run_app() {
    random_die source;
    // Static: the console holds its buffers, fixed for the whole run. The game
    // allocates nothing, so no shortage of memory can stop it once it has
    // been loaded.
    static standard_console io;
    run_app(io, source);
    io.flush();
}

}  // namespace dice_guess
