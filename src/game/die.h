// The die: where each turn's value comes from.
#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstdint>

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

private:
    std::array<std::uint64_t, 4> s_;
};

// The face that the high 32 bits of a draw give, or 0 for the four highest,
// which are drawn again: 2^32 = 6q + 4, so that each face comes from q of
// the rest.
constexpr int face_of(std::uint64_t draw) {
    const auto high = static_cast<std::uint32_t>(draw >> 32);
    return high > UINT32_MAX - 4 ? 0 : 1 + static_cast<int>(high % 6);
}

// A fair die: one generator for the whole run, its whole state drawn once
// from the system's randomness.
class random_die {
public:
    // Its whole state drawn from the system, or given (by the tests).
    explicit random_die(const std::array<std::uint64_t, 4>& state = system_seed()) : engine_(state) {}
    int roll_die() {
        int face;
        while ((face = face_of(engine_.next())) == 0) {
        }
        return face;
    }

private:
    xoshiro256_star_star engine_;
};

}  // namespace dice_guess
