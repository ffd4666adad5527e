// The standard streams as POSIX descriptors.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/stream_console.h"

namespace dice_guess {

// A descriptor that a parent left non-blocking is waited on as a blocking one
// would be. Failures throw console_failure with the system's message.
class posix_streams {
public:
    static constexpr std::string_view line_break = "\n";

    posix_streams(int input_fd, int output_fd, int error_fd);

    bool input_is_terminal() const { return input_is_terminal_; }
    bool output_is_terminal() const { return output_is_terminal_; }
    std::size_t read_input(char* buffer, std::size_t capacity);
    void write_output(std::string_view bytes);
    void write_error(std::string_view bytes);

private:
    int input_fd_;
    int output_fd_;
    int error_fd_;
    bool input_is_terminal_;
    bool output_is_terminal_;
};

using standard_console = stream_console<posix_streams>;
inline constexpr std::string_view standard_line_break = posix_streams::line_break;

// The console over descriptors 0, 1 and 2.
inline standard_console make_standard_console() { return standard_console(posix_streams(0, 1, 2)); }

// Writes a line on standard error as it is, allocating nothing.
void write_standard_error(std::string_view line);

}  // namespace dice_guess
