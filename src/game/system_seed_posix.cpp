#include "game/system_seed.h"

#include <cerrno>
#include <cstddef>

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include "console/failure.h"
#include "console/platform.h"

namespace dice_guess {
namespace {

// Up to 256 bytes come whole from getrandom or not at all. False, with errno
// set, where the kernel lacks it (ENOSYS) or a sandbox refuses it (EPERM, or
// a count of nothing).
bool fill_from_getrandom(char* bytes, std::size_t size) {
    const ssize_t got = ::getrandom(bytes, size, 0);
    if (got >= 0) errno = ENODATA;
    return got == static_cast<ssize_t>(size);
}

// The same from /dev/urandom, in one read (the device gives as much as is
// asked, at once); false, with errno set, if it cannot. Something else
// standing there, such as a pipe with no writer, must not hold the game up.
bool fill_from_urandom(char* bytes, std::size_t size) {
    const int fd = ::open("/dev/urandom", O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    const ssize_t got = ::read(fd, bytes, size);
    const int error = got < 0 ? errno : ENODATA;  // or something other than the device stands there
    ::close(fd);
    errno = error;
    return got == static_cast<ssize_t>(size);
}

}  // namespace

std::array<std::uint64_t, 4> system_seed() {
    std::array<std::uint64_t, 4> seed;
    char* const bytes = reinterpret_cast<char*>(seed.data());
    if (fill_from_getrandom(bytes, sizeof seed)) return seed;
    const auto getrandom_error = static_cast<platform::error_code>(errno);
    if (fill_from_urandom(bytes, sizeof seed)) return seed;
    const auto urandom_error = static_cast<platform::error_code>(errno);
    // Each message is copied as it comes: the C library may build the text of
    // an unknown error in a buffer that its next call frees.
    char getrandom_message[1024];
    char urandom_message[1024];
    report_failure("no randomness to seed the die",
                   {"getrandom: ", platform::error_message(getrandom_error, getrandom_message), ", /dev/urandom: ",
                    platform::error_message(urandom_error, urandom_message)});
}

}  // namespace dice_guess
