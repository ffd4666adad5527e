// rand_s, declared only where this is defined before the first <stdlib.h>.
#define _CRT_RAND_S
#include <stdlib.h>

#include "game/system_seed.h"

#include <cstring>

#include "console/failure.h"

namespace dice_guess {

// rand_s asks the system's generator (RtlGenRandom) through msvcrt.dll, 32
// bits a call, so the game's imports stay KERNEL32.dll and msvcrt.dll.
std::array<std::uint64_t, 4> system_seed() {
    std::array<std::uint32_t, 8> words;
    for (std::uint32_t& word : words) {
        unsigned int value;  // rand_s sets it, or fails
        if (const errno_t error = ::rand_s(&value); error != 0) {
            report_failure("no randomness to seed the die", {"rand_s: ", std::strerror(error)});
        }
        word = value;
    }
    std::array<std::uint64_t, 4> seed;
    static_assert(sizeof seed == sizeof words);
    std::memcpy(seed.data(), words.data(), sizeof seed);
    return seed;
}

}  // namespace dice_guess
