#include "main_loop.h"

#include "console/standard_console.h"

namespace dice_guess {
namespace {

// The console's buffers, fixed for the whole run: the game allocates nothing,
// so no shortage of memory can stop it once it has been loaded.
char input_buffer[line_reader::default_block_size];
char output_buffer[64 * 1024];

}  // namespace

void run_app() {
    random_die source;
    standard_console io(standard_streams_of_process(), input_buffer, output_buffer);
    run_app(io, source);
    io.flush();
}

}  // namespace dice_guess
