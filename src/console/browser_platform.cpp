// The standard streams in a browser: the page (web/page.html) is the
// terminal. It hands over what the player typed, a line at a time, as the
// game asks for it, and shows what the game writes at once; standard output
// and standard error are the same screen, as on a terminal.
#include <cstring>

#include <emscripten.h>

#include "console/platform.h"

namespace dice_guess::platform {
namespace {

// Waits, without holding up the page, for the player's next bytes: at most
// `size` of them, copied to `room`; 0 once the player has ended input.
// ASYNCIFY lets the game wait here as a blocking read would.
EM_ASYNC_JS(std::size_t, page_read, (char* room, std::size_t size), {
    const bytes = await Module["readInput"](size);
    HEAPU8.set(bytes, room);
    return bytes.length;
});

EM_JS(void, page_write, (const char* bytes, std::size_t size), {
    Module["writeOutput"](HEAPU8.subarray(bytes, bytes + size));
});

}  // namespace

bool input_is_terminal() { return true; }
bool output_is_terminal() { return true; }

read_result read_input(std::span<char> room) { return {page_read(room.data(), room.size()), 0}; }

error_code write_output(std::string_view bytes) {
    page_write(bytes.data(), bytes.size());
    return 0;
}

bool write_error(std::string_view bytes) {
    page_write(bytes.data(), bytes.size());
    return true;
}

const char* find_byte(const char* p, std::size_t n, char b) { return static_cast<const char*>(std::memchr(p, b, n)); }

std::string_view error_message(error_code error, std::span<char, 1024> room) {
    const std::string_view message = std::strerror(static_cast<int>(error));
    return {room.data(), message.copy(room.data(), room.size())};
}

}  // namespace dice_guess::platform
