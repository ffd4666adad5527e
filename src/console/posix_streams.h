// The standard streams as POSIX descriptors.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/line_reader.h"

namespace dice_guess {

// A descriptor that a parent left non-blocking is waited on as a blocking one
// would be. A failure to read or to write standard output ends the program
// with the system's message and status 1.
class posix_streams {
public:
    static constexpr std::string_view line_break = "\n";
    // The C libraries of POSIX systems make memchr fast (glibc's compares
    // many bytes an instruction): 0.21 instructions a byte on a long line.
    static constexpr byte_search find_byte = c_library_find_byte;

    posix_streams(int input_fd, int output_fd, int error_fd);

    bool input_is_terminal() const { return input_is_terminal_; }
    bool output_is_terminal() const { return output_is_terminal_; }
    std::size_t read_input(char* buffer, std::size_t capacity);
    void write_output(std::string_view bytes);
    bool write_error(std::string_view bytes);

private:
    int input_fd_;
    int output_fd_;
    int error_fd_;
    bool input_is_terminal_;
    bool output_is_terminal_;
};

// Descriptors 0, 1 and 2.
inline posix_streams standard_streams_of_process() { return posix_streams(0, 1, 2); }

}  // namespace dice_guess
