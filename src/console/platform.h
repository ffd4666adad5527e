// The process's standard streams as this platform gives them. One source
// file a platform defines these (posix_platform.cpp, windows_platform.cpp,
// browser_platform.cpp); the build takes this platform's.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace dice_guess::platform {

#if defined(_WIN32)
inline constexpr std::string_view line_break = "\r\n";
#else
inline constexpr std::string_view line_break = "\n";
#endif

// errno, or what GetLastError gave; 0 for none.
using error_code = unsigned long;

// Whether standard input, or standard output, is a terminal (a console).
bool input_is_terminal();
bool output_is_terminal();

struct read_result {
    std::size_t size;  // 0, with no error, once input has ended
    error_code error;
};

// Reads some bytes of standard input into `room`, waiting for at least one.
read_result read_input(std::span<char> room);

// Writes all of `bytes` to standard output; an error if it refuses.
error_code write_output(std::string_view bytes);

// Writes all of `bytes` to standard error; false if it refuses. A reader of
// standard error that has gone does not end the program.
bool write_error(std::string_view bytes);

// The first byte b of the n bytes at p, or nullptr, as memchr.
const char* find_byte(const char* p, std::size_t n, char b);

// The system's message for an error, as UTF-8 without its closing period and
// line end, copied into `room` (so that it outlives the next such call).
std::string_view error_message(error_code error, std::span<char, 1024> room);

}  // namespace dice_guess::platform
