// The standard streams as Windows handles: the console, or whatever the
// streams are redirected to.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "console/line_reader.h"
#include "console/utf16.h"
#include "text/word_scan.h"

namespace dice_guess {

// A handle is a terminal exactly when it is a console (GetConsoleMode
// succeeds on it; the NUL device passes other tests). Console input is read
// as UTF-16 and handed on as UTF-8; Ctrl+Z at the start of a line ends it.
// Redirected input is read as bytes, as on any other system. Lines end in
// CR LF. A failure to read or to write standard output ends the program
// with the system's message and status 1.
class windows_streams {
public:
    static constexpr std::string_view line_break = "\r\n";
    // The memchr of msvcrt.dll goes a byte at a time: searched a word at a
    // time, a line of 256 MiB of spaces costs 0.11 s of CPU rather than 0.25
    // (under wine, best of five).
    static constexpr byte_search find_byte = word_scan::find_byte;

    windows_streams();

    bool input_is_terminal() const { return input_is_console_; }
    bool output_is_terminal() const { return output_is_console_; }
    std::size_t read_input(char* buffer, std::size_t capacity);
    void write_output(std::string_view bytes);
    bool write_error(std::string_view bytes);

private:
    bool read_console();

    void* input_;
    void* output_;
    void* error_;
    bool input_is_console_;
    bool output_is_console_;
    // Console input: one read's worth, as UTF-8, and how much is handed on.
    static constexpr std::size_t console_units = 4096;  // a read of 8 KiB at most
    std::array<char, console_units * 3 + utf16::max_utf8_size> typed_{};
    std::size_t typed_begin_ = 0;
    std::size_t typed_end_ = 0;
    utf16::to_utf8 decoder_;
    bool at_line_start_ = true;
    bool console_ended_ = false;
};

// The process's standard handles.
inline windows_streams standard_streams_of_process() { return windows_streams(); }

}  // namespace dice_guess
