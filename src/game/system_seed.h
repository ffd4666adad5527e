// The die's seed: its generator's whole state, drawn from the system.
#pragma once

#include <cstdint>

namespace dice_guess {

// A seed sequence, as the standard's engines take one, whose every word comes
// from the system's source of randomness (getrandom, else /dev/urandom, on
// POSIX; rand_s on Windows), so that the rolls seen say nothing of the rolls
// to come. Each platform defines generate. With no randomness to be had, the
// program ends there with a line on standard error and status 1.
struct system_seed {
    using result_type = std::uint32_t;
    void generate(std::uint32_t* first, std::uint32_t* last);
};

}  // namespace dice_guess
