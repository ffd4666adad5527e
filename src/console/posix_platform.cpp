#include <cerrno>
#include <cstring>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "console/platform.h"

namespace dice_guess::platform {
namespace {

// A descriptor that a parent left non-blocking refuses with EAGAIN instead
// of waiting: wait for it here, as a blocking one would. False, with errno
// set, if even waiting fails.
bool waited_for(int fd, short events) {
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    pollfd ready = {fd, events, 0};
    while (::poll(&ready, 1, -1) < 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// Writes all of `bytes`; false with errno set if the descriptor refuses.
bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno != EINTR && !waited_for(fd, POLLOUT)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool input_is_terminal() { return ::isatty(0) == 1; }
bool output_is_terminal() { return ::isatty(1) == 1; }

read_result read_input(std::span<char> room) {
    for (;;) {
        const ssize_t got = ::read(0, room.data(), room.size());
        if (got >= 0) return {static_cast<std::size_t>(got), 0};
        if (errno != EINTR && !waited_for(0, POLLIN)) return {0, static_cast<error_code>(errno)};
    }
}

error_code write_output(std::string_view bytes) { return write_all(1, bytes) ? 0 : static_cast<error_code>(errno); }

// SIGPIPE is held back while writing, and the one that the write raised, if
// any, is taken: only the reader of standard output going away ends the game.
// POSIX.1-2024 alone, for macOS and the BSDs too: sigwait in place of
// sigtimedwait, which they lack, once sigpending has shown the signal there
// to take (so it cannot wait); the signal-set functions called unqualified,
// since they are macros on some of them.
bool write_error(std::string_view bytes) {
    sigset_t pipe_signal;
    sigset_t old_mask;
    sigset_t pending_before;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    ::sigprocmask(SIG_BLOCK, &pipe_signal, &old_mask);
    ::sigpending(&pending_before);
    const bool written = write_all(2, bytes);
    if (!written && errno == EPIPE && !sigismember(&pending_before, SIGPIPE)) {
        sigset_t pending_after;
        ::sigpending(&pending_after);
        int taken;
        if (sigismember(&pending_after, SIGPIPE)) ::sigwait(&pipe_signal, &taken);
    }
    ::sigprocmask(SIG_SETMASK, &old_mask, nullptr);
    return written;
}

// The C libraries of POSIX systems make memchr fast.
const char* find_byte(const char* p, std::size_t n, char b) { return static_cast<const char*>(std::memchr(p, b, n)); }

std::string_view error_message(error_code error, std::span<char, 1024> room) {
    const std::string_view message = std::strerror(static_cast<int>(error));
    return {room.data(), message.copy(room.data(), room.size())};
}

}  // namespace dice_guess::platform
