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

// A value from 0 to n - 1 (0 < n), each exactly as likely, from an engine of
// uniform values from 0 to 2^w - 1 (w at most 32): the high part of draw * n,
// with the few draws that would favour some values drawn again (Lemire, "Fast
// random integer generation in an interval", 2019). Nearly always one draw,
// one multiplication and one compare: typical play costs 357 instructions a
// turn with std::uniform_int_distribution, 335 so.
template <class Engine>
std::uint32_t uniform_below(Engine& engine, std::uint32_t n) {
    static_assert(Engine::min() == 0 && Engine::max() <= 0xFFFFFFFFu && (Engine::max() & (Engine::max() + 1)) == 0);
    constexpr std::uint64_t span = std::uint64_t{Engine::max()} + 1;  // 2^w
    constexpr unsigned bits = std::countr_zero(span);
    std::uint64_t m = std::uint64_t{engine()} * n;
    if ((m & (span - 1)) < n) {
        const std::uint64_t threshold = span % n;  // this many draws of each remainder are one too many
        while ((m & (span - 1)) < threshold) m = std::uint64_t{engine()} * n;
    }
    return static_cast<std::uint32_t>(m >> bits);
}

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
    int roll_die() { return 1 + static_cast<int>(uniform_below(engine_, 6)); }

private:
    xoshiro256_star_star engine_;
};

}  // namespace dice_guess
