// Loaded into the game with LD_PRELOAD, it makes the system fail the game
// as it may in a machine short of memory or disk space:
// - from the Nth allocation on, N being DICE_GUESS_FAIL_FROM, every
//   allocation fails (unset or 0: none fails). With DICE_GUESS_COUNT_FD set,
//   the number of allocations asked for is written to that descriptor when
//   the game exits;
// - with DICE_GUESS_FAIL_POLL set to 1, every poll fails with ENOMEM. With
//   DICE_GUESS_POLL_COUNT_FD set, the number of polls is written to that
//   descriptor when the game exits;
// - with DICE_GUESS_FAIL_ERROR_WRITE set to N, the Nth write to standard
//   error fails with ENOSPC, as on a disk that is full for a moment.
// The checked C library headers define poll inline, where this defines it.
#undef _FORTIFY_SOURCE

#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include <poll.h>
#include <unistd.h>

#include "glibc_inner_names.h"

namespace {

std::size_t number_from(const char* name, std::size_t otherwise) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == 0) return otherwise;
    std::size_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + static_cast<std::size_t>(*text - '0');
    return value;
}

std::size_t seen = 0;
std::size_t polls = 0;

// Counts one more allocation; true if it is to fail.
bool fails() {
    static const std::size_t fail_from = number_from("DICE_GUESS_FAIL_FROM", 0);
    ++seen;
    if (fail_from != 0 && seen >= fail_from) {
        errno = ENOMEM;
        return true;
    }
    return false;
}

void write_number(const char* fd_variable, std::size_t n) {
    const std::size_t fd = number_from(fd_variable, 0);
    if (fd == 0) return;
    char digits[24];
    std::size_t at = sizeof digits;
    do {
        digits[--at] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    if (::write(static_cast<int>(fd), digits + at, sizeof digits - at) < 0) std::abort();
}

[[gnu::destructor]] void write_counts() {
    write_number("DICE_GUESS_COUNT_FD", seen);
    write_number("DICE_GUESS_POLL_COUNT_FD", polls);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) { return fails() ? nullptr : __libc_malloc(size); }
void* calloc(std::size_t count, std::size_t size) { return fails() ? nullptr : __libc_calloc(count, size); }
void* realloc(void* old, std::size_t size) { return fails() ? nullptr : __libc_realloc(old, size); }
void* memalign(std::size_t alignment, std::size_t size) {
    return fails() ? nullptr : __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* p = memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}

int poll(pollfd* fds, nfds_t count, int timeout) {
    static const bool failing = number_from("DICE_GUESS_FAIL_POLL", 0) == 1;
    ++polls;
    if (failing) {
        errno = ENOMEM;
        return -1;
    }
    return __poll(fds, count, timeout);
}

ssize_t write(int fd, const void* bytes, std::size_t size) {
    static const std::size_t failing = number_from("DICE_GUESS_FAIL_ERROR_WRITE", 0);
    static std::size_t error_writes = 0;
    if (fd == 2 && ++error_writes == failing) {
        errno = ENOSPC;
        return -1;
    }
    return __write(fd, bytes, size);
}

}
