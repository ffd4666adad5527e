// Loaded into the game with LD_PRELOAD: fails the Nth allocation of exactly
// DICE_GUESS_FAIL_SIZE bytes, N being DICE_GUESS_FAIL_NTH (1 if unset), as
// if memory had run out there.
#include <cerrno>
#include <cstddef>
#include <cstdlib>

extern "C" void* __libc_malloc(std::size_t size);

namespace {

std::size_t number_from(const char* name, std::size_t otherwise) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == 0) return otherwise;
    std::size_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + static_cast<std::size_t>(*text - '0');
    return value;
}

}  // namespace

extern "C" void* malloc(std::size_t size) {
    static const std::size_t failing_size = number_from("DICE_GUESS_FAIL_SIZE", 0);
    static const std::size_t failing_nth = number_from("DICE_GUESS_FAIL_NTH", 1);
    static std::size_t seen = 0;
    if (size == failing_size && ++seen == failing_nth) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}
