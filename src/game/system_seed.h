// The die's seed: its generator's whole state, drawn from the system.
#pragma once

#include <array>
#include <cstdint>

namespace dice_guess {

// 256 bits from the system's source of randomness (getentropy, else
// /dev/urandom, on POSIX systems; rand_s on Windows): far too many seeds to
// try against the rolls seen so as to foretell the rolls to come. Each
// platform defines it. With no randomness to be had, the program ends there
// with a line on standard error and status 1.
std::array<std::uint64_t, 4> system_seed();

}  // namespace dice_guess
