#include <algorithm>
#include <array>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "console/platform.h"
#include "console/system_message.h"
#include "console/utf16.h"
#include "text/utf8.h"
#include "text/word_scan.h"

// A handle is a terminal exactly when it is a console (GetConsoleMode
// succeeds on it; the NUL device passes other tests). Console input is read
// as UTF-16 and handed on as UTF-8; Ctrl+Z at the start of a line ends it.
// Redirected input is read as bytes, as on any other system.
namespace dice_guess::platform {
namespace {

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

// A pipe that a parent left in no-wait mode refuses at once what would
// wait: a read while it is empty, a write while it lacks room. The system
// tells no handle when it is ready, so the game waits as a pipe in wait mode
// would, a moment at a time.
void wait_for_pipe() { ::Sleep(1); }

// What one ReadFile or WriteFile is given at most: its count is a DWORD.
constexpr DWORD largest_chunk = 1u << 30;

// Writes all of `bytes`; false, with the error for GetLastError, if the
// handle refuses (a pipe whose reader has gone, ERROR_NO_DATA among them).
// A write that takes nothing is a pipe in no-wait mode without room for all
// of it: wine's takes nothing that does not fit whole (unless a read waits
// for it), even where the pipe never holds so much, so the write is halved
// until it fits, and only a single byte that finds no room waits.
bool write_all(HANDLE handle, std::string_view bytes) {
    DWORD limit = largest_chunk;
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() < limit ? static_cast<DWORD>(bytes.size()) : limit;
        DWORD written = 0;
        if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr)) return false;
        if (written != 0) {
            bytes.remove_prefix(written);
            limit = largest_chunk;
        } else if (chunk > 1) {
            limit = chunk / 2;
        } else {
            wait_for_pipe();
        }
    }
    return true;
}

// Console input: what one read gave, as UTF-8, and how much is handed on.
constexpr std::size_t console_units = 4096;  // a read of 8 KiB at most
constexpr wchar_t ctrl_z = 0x1A;
struct typed_input {
    std::array<char, console_units * 3 + utf16::max_utf8_size> bytes;
    std::size_t begin = 0;
    std::size_t end = 0;
    utf16::to_utf8 decoder;
    bool at_line_start = true;
    bool ended = false;
};
typed_input typed;

// Standard input stays what it was at start, a console or not.
const bool input_is_console = is_console(::GetStdHandle(STD_INPUT_HANDLE));

// Reads what the player typed into `typed`; an error, or none with nothing
// read once input has ended.
error_code read_console() {
    typed.begin = typed.end = 0;
    while (!typed.ended) {
        wchar_t units[console_units];
        // The read returns as soon as Ctrl+Z is typed, as well as at Enter.
        CONSOLE_READCONSOLE_CONTROL control = {sizeof control, 0, 1u << ctrl_z, 0};
        DWORD got = 0;
        ::SetLastError(0);  // a read of nothing tells Ctrl+C by its error alone
        const bool read = ::ReadConsoleW(::GetStdHandle(STD_INPUT_HANDLE), units, console_units, &got, &control);
        if (!read || got == 0) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_OPERATION_ABORTED) continue;  // Ctrl+C
            if (!read) return error;
            typed.ended = true;
            break;
        }
        // Ctrl+Z at the start of a line ends input, as Windows programs take
        // it; anywhere else it is dropped, with whatever came after it.
        const std::size_t count = std::find(units, units + got, ctrl_z) - units;
        if (count == 0 && count < got && typed.at_line_start) {
            typed.ended = true;
            break;
        }
        if (count == 0) continue;
        typed.end = typed.decoder.convert(units, count, typed.bytes.data());
        typed.at_line_start = units[count - 1] == L'\r' || units[count - 1] == L'\n';
        // A read may give nothing yet: a high surrogate waits for its partner.
        // Handing on no bytes would be taken for the end of input.
        if (typed.end != 0) return 0;
    }
    typed.end = typed.decoder.finish(typed.bytes.data());
    return 0;
}

// Redirected input, read as bytes: a file, the NUL device or a pipe.
read_result read_redirected(std::span<char> room) {
    for (;;) {
        const DWORD chunk = room.size() < largest_chunk ? static_cast<DWORD>(room.size()) : largest_chunk;
        DWORD got = 0;
        if (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), room.data(), chunk, &got, nullptr)) return {got, 0};
        const DWORD error = ::GetLastError();
        // A pipe in message mode gives what fits of a longer message; the
        // next read gives the rest.
        if (error == ERROR_MORE_DATA) return {got, 0};
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {0, 0};  // the writer is gone: the end
        // An empty pipe in no-wait mode whose writer is still there.
        if (error != ERROR_NO_DATA) return {0, error};
        wait_for_pipe();
    }
}

}  // namespace

bool input_is_terminal() { return input_is_console; }
bool output_is_terminal() { return is_console(::GetStdHandle(STD_OUTPUT_HANDLE)); }

read_result read_input(std::span<char> room) {
    if (!input_is_console) return read_redirected(room);
    if (typed.begin == typed.end) {
        if (const error_code error = read_console(); error != 0) return {0, error};
    }
    const std::size_t n = std::min(room.size(), typed.end - typed.begin);
    std::copy_n(typed.bytes.data() + typed.begin, n, room.data());
    typed.begin += n;
    return {n, 0};
}

error_code write_output(std::string_view bytes) {
    return write_all(::GetStdHandle(STD_OUTPUT_HANDLE), bytes) ? 0 : ::GetLastError();
}

// A console takes the text as UTF-16, whatever its code page, so that a
// message in the user's language shows right; anything else takes the bytes.
bool write_error(std::string_view bytes) {
    const HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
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

// The memchr of msvcrt.dll goes a byte at a time; this one a word at a time:
// the row "line ends a word at a time" of bench/README.md.
const char* find_byte(const char* p, std::size_t n, char b) { return word_scan::find_byte(p, n, b); }

// The message in the user's language, or the error's number where the system
// has none.
std::string_view error_message(error_code error, std::span<char, 1024> room) {
    constexpr DWORD message_units = 256;
    static_assert(message_units * 3 + utf16::max_utf8_size <= room.size());
    wchar_t units[message_units];
    const DWORD size = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        static_cast<DWORD>(error), 0, units, message_units, nullptr);
    utf16::to_utf8 decoder;
    std::size_t bytes = decoder.convert(units, system_message::trimmed_size(units, size), room.data());
    bytes += decoder.finish(room.data() + bytes);
    if (bytes == 0) bytes = system_message::number_text(static_cast<std::uint32_t>(error), room.data());
    return {room.data(), bytes};
}

}  // namespace dice_guess::platform
