// rand_s, declared where this is defined first.
#define _CRT_RAND_S
#include <stdlib.h>

#include "game/system_seed.h"

#include <cstring>
#include <string_view>

#include "console/failure.h"

namespace dice_guess {

// rand_s asks the system's generator (RtlGenRandom) through msvcrt.dll, so
// the game imports nothing more for it.
void system_seed::generate(std::uint32_t* first, std::uint32_t* last) {
    for (; first != last; ++first) {
        unsigned int word = 0;
        if (const errno_t error = ::rand_s(&word); error != 0) {
            report_failure("no randomness to seed the die: rand_s", std::strerror(error));
        }
        *first = word;
    }
}

}  // namespace dice_guess
