// The die: where each turn's value comes from.
#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <random>

#include "game/system_seed.h"

namespace dice_guess {

// Where a turn's die value comes from: roll_die gives a value from 1 to 6.
// Tests put a fixed sequence here.
template <class T>
concept die = requires(T& source) {
    { source.roll_die() } -> std::convertible_to<int>;
};

// xoshiro256** 1.0 (Blackman and Vigna, "Scrambled linear pseudorandom
// number generators", 2021): a general-purpose generator whose whole state,
// 256 bits, one request to the system fills. (A state of all zeros would stay
// so; the system gives one once in 2^256.)
class xoshiro256_star_star {
public:
    using result_type = std::uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xFFFFFFFFu; }

    explicit xoshiro256_star_star(const std::array<std::uint64_t, 4>& state) : s_(state) {}

    std::uint64_t next() {
        const std::uint64_t result = std::rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = std::rotl(s_[3], 45);
        return result;
    }

    // The high half of the next 64 bits.
    result_type operator()() { return static_cast<result_type>(next() >> 32); }

private:
    std::array<std::uint64_t, 4> s_;
};

// A fair die: one generator for the whole run, its whole state drawn once
// from the system's randomness.
class random_die {
public:
    random_die() : engine_(system_seed()) {}
    int roll_die() { return face_(engine_); }

private:
    xoshiro256_star_star engine_;
    std::uniform_int_distribution<int> face_{1, 6};
};

}  // namespace dice_guess
