// The standard streams as Windows handles: the console, or whatever the
// streams are redirected to.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "console/stream_console.h"
#include "text/utf16.h"

namespace dice_guess {

// A handle is a terminal exactly when it is a console (GetConsoleMode
// succeeds on it; the NUL device passes other tests). Console input is read
// as UTF-16 and handed on as UTF-8; Ctrl+Z at the start of a line ends it.
// Redirected input is read as bytes, as on any other system. Lines end in
// CR LF. Failures throw console_failure with the system's message.
class windows_streams {
public:
    static constexpr std::string_view line_break = "\r\n";

    windows_streams();

    bool input_is_terminal() const { return input_is_console_; }
    bool output_is_terminal() const { return output_is_console_; }
    std::size_t read_input(char* buffer, std::size_t capacity);
    void write_output(std::string_view bytes);
    void write_error(std::string_view bytes);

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

using standard_console = stream_console<windows_streams>;
inline constexpr std::string_view standard_line_break = windows_streams::line_break;

// The console over the process's standard handles.
inline standard_console make_standard_console() { return standard_console(windows_streams()); }

// Writes a line on standard error as it is, allocating nothing.
void write_standard_error(std::string_view line);

}  // namespace dice_guess
