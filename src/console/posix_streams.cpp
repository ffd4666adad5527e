#include "console/posix_streams.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "console/failure.h"

namespace dice_guess {
namespace {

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

// Writes all of `bytes` to standard error (or what stands for it); false if
// it refuses. A reader of standard error that has gone must not end the game
// as a reader of standard output does: SIGPIPE is held back while writing,
// and the one that the write raised, if any, is taken.
bool write_to_error(int fd, std::string_view bytes) {
    sigset_t pipe_signal;
    sigset_t old_mask;
    sigset_t pending_before;
    ::sigemptyset(&pipe_signal);
    ::sigaddset(&pipe_signal, SIGPIPE);
    ::sigprocmask(SIG_BLOCK, &pipe_signal, &old_mask);
    ::sigpending(&pending_before);
    const bool written = write_all(fd, bytes);
    const int error = errno;
    if (!written && error == EPIPE && !::sigismember(&pending_before, SIGPIPE)) {
        const timespec now = {0, 0};
        while (::sigtimedwait(&pipe_signal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    ::sigprocmask(SIG_SETMASK, &old_mask, nullptr);
    errno = error;
    return written;
}

// Ends the program: "dice-guess: <what>: <the system's message>", status 1.
[[noreturn]] void fail(std::string_view what, int error) {
    const char* reason = std::strerror(error);
    report_failure(what, {reason});
}

}  // namespace

posix_streams::posix_streams(int input_fd, int output_fd, int error_fd)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      error_fd_(error_fd),
      input_is_terminal_(::isatty(input_fd) == 1),
      output_is_terminal_(::isatty(output_fd) == 1) {}

std::size_t posix_streams::read_input(char* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t got = ::read(input_fd_, buffer, capacity);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EINTR) continue;
        if (!would_block(errno) || !wait_until_ready(input_fd_, POLLIN)) fail("read error", errno);
    }
}

void posix_streams::write_output(std::string_view bytes) {
    if (!write_all(output_fd_, bytes)) fail("write error", errno);
}

bool posix_streams::write_error(std::string_view bytes) { return write_to_error(error_fd_, bytes); }

void write_standard_error(std::string_view line) { (void)write_to_error(2, line); }

}  // namespace dice_guess
