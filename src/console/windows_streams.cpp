#include "console/windows_streams.h"

#include "console/standard_console.h"

#include <algorithm>
#include <string>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace dice_guess {
namespace {

// The system's message for an error, without its closing period and line end.
std::string message_of(DWORD error) {
    char text[256];
    DWORD size = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                                  sizeof text, nullptr);
    while (size > 0 && (text[size - 1] == '\r' || text[size - 1] == '\n' || text[size - 1] == '.' ||
                        text[size - 1] == ' ')) {
        --size;
    }
    if (size == 0) return "error " + std::to_string(error);
    return std::string(text, size);
}

[[noreturn]] void fail(const char* what, DWORD error) { report_failure(what, message_of(error)); }

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

// Writes all of `bytes`; false, with the error for GetLastError, if the
// handle refuses.
bool write_all(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() < (1u << 30) ? static_cast<DWORD>(bytes.size()) : (1u << 30);
        DWORD written = 0;
        if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr)) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

constexpr wchar_t ctrl_z = 0x1A;

}  // namespace

windows_streams::windows_streams()
    : input_(::GetStdHandle(STD_INPUT_HANDLE)),
      output_(::GetStdHandle(STD_OUTPUT_HANDLE)),
      error_(::GetStdHandle(STD_ERROR_HANDLE)),
      input_is_console_(is_console(input_)),
      output_is_console_(is_console(output_)) {}

std::size_t windows_streams::read_input(char* buffer, std::size_t capacity) {
    if (!input_is_console_) {
        const DWORD chunk = capacity < (1u << 30) ? static_cast<DWORD>(capacity) : (1u << 30);
        DWORD got = 0;
        if (::ReadFile(input_, buffer, chunk, &got, nullptr)) return got;
        const DWORD error = ::GetLastError();
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;  // the writer is gone: the end
        fail("read error", error);
    }
    if (typed_begin_ == typed_end_ && !read_console()) return 0;
    const std::size_t n = capacity < typed_end_ - typed_begin_ ? capacity : typed_end_ - typed_begin_;
    std::copy_n(typed_.data() + typed_begin_, n, buffer);
    typed_begin_ += n;
    return n;
}

// Reads what the player typed into typed_; false once input has ended.
bool windows_streams::read_console() {
    typed_begin_ = typed_end_ = 0;
    while (!console_ended_) {
        wchar_t units[console_units];
        // The read returns as soon as Ctrl+Z is typed, as well as at Enter.
        CONSOLE_READCONSOLE_CONTROL control = {sizeof control, 0, 1u << ctrl_z, 0};
        DWORD got = 0;
        if (!::ReadConsoleW(input_, units, console_units, &got, &control)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_OPERATION_ABORTED) continue;  // Ctrl+C
            fail("read error", error);
        }
        if (got == 0) {
            if (::GetLastError() == ERROR_OPERATION_ABORTED) continue;
            console_ended_ = true;
            break;
        }
        // Ctrl+Z at the start of a line ends input, as Windows programs take
        // it; anywhere else it is dropped, with whatever came after it.
        std::size_t count = 0;
        while (count < got && units[count] != ctrl_z) ++count;
        if (count < got && count == 0 && at_line_start_) {
            console_ended_ = true;
            break;
        }
        if (count == 0) continue;
        typed_end_ = decoder_.convert(units, count, typed_.data());
        at_line_start_ = units[count - 1] == L'\r' || units[count - 1] == L'\n';
        return true;
    }
    typed_end_ = decoder_.finish(typed_.data());
    return typed_end_ != 0;
}

void windows_streams::write_output(std::string_view bytes) {
    if (!write_all(output_, bytes)) fail("write error", ::GetLastError());
}

bool windows_streams::write_error(std::string_view bytes) { return write_all(error_, bytes); }

void write_standard_error(std::string_view line) { (void)write_all(::GetStdHandle(STD_ERROR_HANDLE), line); }

}  // namespace dice_guess
