#include "game/system_seed.h"

#include <cerrno>
#include <cstddef>

#include <fcntl.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <sys/random.h>  // where macOS declares getentropy
#endif

#include "console/failure.h"
#include "console/platform.h"

namespace dice_guess {
namespace {

// Up to 256 bytes come whole from getentropy (POSIX.1-2024's call, which
// Linux, macOS and the BSDs have alike) or not at all. False, with errno
// set, where the kernel lacks it (ENOSYS) or a sandbox refuses it (EPERM; EIO
// for a count of nothing).
bool fill_from_getentropy(char* bytes, std::size_t size) { return ::getentropy(bytes, size) == 0; }

// The same from /dev/urandom, in one read (the device gives as much as is
// asked, at once); false, with errno set, if it cannot. Something else
// standing there, such as a pipe with no writer, must not hold the game up.
bool fill_from_urandom(char* bytes, std::size_t size) {
    const int fd = ::open("/dev/urandom", O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    const ssize_t got = ::read(fd, bytes, size);
    const int error = got < 0 ? errno : EIO;  // or something other than the device stands there
    ::close(fd);
    errno = error;
    return got == static_cast<ssize_t>(size);
}

}  // namespace

std::array<std::uint64_t, 4> system_seed() {
    std::array<std::uint64_t, 4> seed;
    static_assert(sizeof seed <= 256, "getentropy gives at most 256 bytes");
    char* const bytes = reinterpret_cast<char*>(seed.data());
    if (fill_from_getentropy(bytes, sizeof seed)) return seed;
    const auto getentropy_error = static_cast<platform::error_code>(errno);
    if (fill_from_urandom(bytes, sizeof seed)) return seed;
    const auto urandom_error = static_cast<platform::error_code>(errno);
    // Each message is copied as it comes: the C library may build the text of
    // an unknown error in a buffer that its next call frees.
    char getentropy_message[1024];
    char urandom_message[1024];
    report_failure("no randomness to seed the die",
                   {"getentropy: ", platform::error_message(getentropy_error, getentropy_message), ", /dev/urandom: ",
                    platform::error_message(urandom_error, urandom_message)});
}

}  // namespace dice_guess
