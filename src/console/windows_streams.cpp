#include "console/windows_streams.h"

#include "console/failure.h"
#include "console/system_message.h"
#include "text/utf8.h"

#include <algorithm>
#include <string_view>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace dice_guess {
namespace {

// Room for the system's message for an error, as UTF-8.
constexpr DWORD message_units = 256;
using message_text = char[message_units * 3 + utf16::max_utf8_size];
static_assert(sizeof(message_text) >= system_message::max_number_text);

// Writes the system's message for an error, in the user's language, as UTF-8
// at `text`, without its closing period and line end; returns its size.
std::size_t message_of(DWORD error, message_text& text) {
    wchar_t units[message_units];
    DWORD size = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, units,
                                  message_units, nullptr);
    utf16::to_utf8 decoder;
    std::size_t bytes = decoder.convert(units, system_message::trimmed_size(units, size), text);
    bytes += decoder.finish(text + bytes);
    return bytes;
}

[[noreturn]] void fail(const char* what, DWORD error) {
    message_text text;
    std::size_t size = message_of(error, text);
    if (size == 0) size = system_message::number_text(error, text);  // no message: the number
    report_failure(what, {std::string_view(text, size)});
}

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

// Writes all of `bytes`; false, with the error for GetLastError, if the
// handle refuses. A write that takes nothing (a full pipe in no-wait mode)
// would take nothing again: it is a failure too.
bool write_all(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() < (1u << 30) ? static_cast<DWORD>(bytes.size()) : (1u << 30);
        DWORD written = 0;
        if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr)) return false;
        if (written == 0) {
            ::SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// Writes UTF-8 text to standard error; false if it cannot. A console takes it as
// UTF-16, whatever its code page, so that a message in the user's language
// shows right; anything else takes the bytes.
bool write_to_error(HANDLE handle, std::string_view bytes) {
    if (!is_console(handle)) return write_all(handle, bytes);
    constexpr int chunk_bytes = 1024;
    wchar_t units[chunk_bytes];  // a byte of UTF-8 gives at most one unit
    while (!bytes.empty()) {
        std::size_t chunk = bytes.size() < chunk_bytes ? bytes.size() : chunk_bytes;
        // A character that does not fit whole goes with the next chunk.
        if (chunk < bytes.size()) chunk = utf8::whole_characters_end(bytes.data(), chunk);
        const int count = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(chunk), units, chunk_bytes);
        DWORD written = 0;
        for (int done = 0; done < count; done += static_cast<int>(written)) {
            if (!::WriteConsoleW(handle, units + done, static_cast<DWORD>(count - done), &written, nullptr) ||
                written == 0) {
                return false;
            }
        }
        bytes.remove_prefix(chunk);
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
        // A pipe in message mode gives what fits of a longer message; the
        // next read gives the rest.
        if (error == ERROR_MORE_DATA) return got;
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
        ::SetLastError(0);  // a read of nothing tells Ctrl+C by its error alone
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
        // A read may give nothing yet: a high surrogate waits for its partner.
        // Handing on no bytes would be taken for the end of input.
        if (typed_end_ != 0) return true;
    }
    typed_end_ = decoder_.finish(typed_.data());
    return typed_end_ != 0;
}

void windows_streams::write_output(std::string_view bytes) {
    if (!write_all(output_, bytes)) fail("write error", ::GetLastError());
}

bool windows_streams::write_error(std::string_view bytes) { return write_to_error(error_, bytes); }

void write_standard_error(std::string_view line) { (void)write_to_error(::GetStdHandle(STD_ERROR_HANDLE), line); }

}  // namespace dice_guess
