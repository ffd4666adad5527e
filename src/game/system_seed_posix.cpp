#include "game/system_seed.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include "console/failure.h"

namespace dice_guess {
namespace {

// Fills the bytes from getrandom; false, with errno set, where the kernel
// lacks it (ENOSYS) or a sandbox refuses it (EPERM).
bool fill_from_getrandom(char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::getrandom(bytes, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool read_all(int fd, char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::read(fd, bytes, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = ENODATA;  // something other than the device stands there
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// Fills the bytes from /dev/urandom; false, with errno set, if it cannot.
bool fill_from_urandom(char* bytes, std::size_t size) {
    int fd;
    do {
        fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    const bool filled = read_all(fd, bytes, size);
    const int error = errno;
    ::close(fd);
    errno = error;
    return filled;
}

}  // namespace

void system_seed::generate(std::uint32_t* first, std::uint32_t* last) {
    char* const bytes = reinterpret_cast<char*>(first);
    const std::size_t size = static_cast<std::size_t>(last - first) * sizeof *first;
    if (fill_from_getrandom(bytes, size)) return;
    const int getrandom_error = errno;
    if (fill_from_urandom(bytes, size)) return;
    const int urandom_error = errno;
    // "getrandom: <why>, /dev/urandom: <why>", each copied at once: strerror
    // may give the same buffer twice.
    char reason[max_failure_report];
    std::size_t length = 0;
    const auto append = [&](std::string_view part) {
        const std::size_t n = part.size() < sizeof reason - length ? part.size() : sizeof reason - length;
        part.copy(reason + length, n);
        length += n;
    };
    append("getrandom: ");
    append(std::strerror(getrandom_error));
    append(", /dev/urandom: ");
    append(std::strerror(urandom_error));
    report_failure("no randomness to seed the die", std::string_view(reason, length));
}

}  // namespace dice_guess
