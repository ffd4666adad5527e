#include "console/fd_console.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <poll.h>
#include <unistd.h>

namespace dice_guess {
namespace {

[[noreturn]] void fail(const char* what, int error) {
    throw console_failure(std::string(what) + ": " + std::strerror(error));
}

// A descriptor that a parent left non-blocking refuses with EAGAIN instead
// of waiting: wait for it here, as a blocking one would. False, with errno
// set, if even waiting fails.
bool wait_until_ready(int fd, short events) {
    pollfd ready = {fd, events, 0};
    for (;;) {
        if (::poll(&ready, 1, -1) >= 0) return true;
        if (errno != EINTR) return false;
    }
}

bool would_block(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// Writes all of `bytes`; false with errno set if the descriptor refuses.
bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            if (would_block(errno) && wait_until_ready(fd, POLLOUT)) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

fd_console::fd_console(int input_fd, int output_fd, int error_fd)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      error_fd_(error_fd),
      prompts_to_error_(::isatty(input_fd) == 1 && ::isatty(output_fd) == 1),
      prompt_stream_is_terminal_(prompts_to_error_ || ::isatty(output_fd) == 1),
      output_(new char[output_capacity]),
      reader_(*this) {}

void fd_console::flush() {
    if (output_size_ == 0) return;
    const bool written = write_all(output_fd_, {output_.get(), output_size_});
    output_size_ = 0;
    if (!written) fail("write error", errno);
}

[[gnu::noinline]] void fd_console::put_past_capacity(std::string_view bytes) {
    flush();
    if (bytes.size() > output_capacity) {
        if (!write_all(output_fd_, bytes)) fail("write error", errno);
        return;
    }
    put(bytes);
}

[[gnu::noinline]] void fd_console::say_line_past_capacity(std::string_view text) {
    put_past_capacity(text);
    put("\n");
}

std::size_t fd_console::read_some(char* buffer, std::size_t capacity) {
    flush();  // the player sees everything before the program waits
    for (;;) {
        const ssize_t got = ::read(input_fd_, buffer, capacity);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EINTR) continue;
        if (!would_block(errno) || !wait_until_ready(input_fd_, POLLIN)) fail("read error", errno);
    }
}

[[gnu::noinline]] line_piece fd_console::ask_line_slowly(std::string_view prompt) {
    if (prompts_to_error_) {
        flush();
        // Standard error is the terminal the player looks at; if it cannot
        // be written there is nowhere left to say so.
        (void)write_all(error_fd_, prompt);
    } else {
        put(prompt);
    }
    const line_piece first = reader_.next_piece();
    if (first.what == line_piece::kind::no_line && prompt_stream_is_terminal_ && !prompt.empty() && prompt.back() != '\n') {
        end_open_prompt_line();
    }
    return first;
}

// On a terminal (the caller checks), input that the player ended in the
// middle of a line leaves the cursor just after what they typed: what comes
// next starts on a line of its own.
[[gnu::noinline]] void fd_console::after_line() {
    if (reader_.last_line_cut_short()) put("\n");
}

// Input ended with the prompt's line still open on a terminal: close it, so
// that whatever the terminal shows next starts on a line of its own.
void fd_console::end_open_prompt_line() {
    if (prompts_to_error_) {
        (void)write_all(error_fd_, "\n");
    } else {
        put("\n");
    }
}

}  // namespace dice_guess
