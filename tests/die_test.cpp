#include "game/die.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace dice_guess {
namespace {

// An engine of 8-bit values that gives `first`, then 255 for ever after,
// counting its draws.
struct byte_engine {
    using result_type = std::uint8_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 255; }
    result_type operator()() { return draws++ == 0 ? first : 255; }

    result_type first;
    int draws = 0;
};

// Over every value of the engine, each face comes equally often and the few
// draws left over are drawn again: 256 = 6 * 42 + 4. The draw after one
// drawn again, 255, gives the top value.
TEST(uniform_below, takes_each_value_equally_often_over_the_whole_range_of_the_engine) {
    for (const std::uint32_t n : {1u, 2u, 3u, 6u, 7u, 255u, 256u}) {
        std::array<int, 256> counts{};
        int drawn_again = 0;
        for (unsigned first = 0; first < 256; ++first) {
            byte_engine engine{static_cast<std::uint8_t>(first)};
            const std::uint32_t value = uniform_below(engine, n);
            ASSERT_LT(value, n);
            if (engine.draws > 1) {
                EXPECT_EQ(value, n - 1) << n << ", first draw " << first;
                ++drawn_again;
            } else {
                ++counts[value];
            }
        }
        for (std::uint32_t value = 0; value < n; ++value) EXPECT_EQ(counts[value], static_cast<int>(256 / n)) << n;
        EXPECT_EQ(drawn_again, static_cast<int>(256 % n)) << n;
    }
}

// The first outputs from the state {1, 2, 3, 4}, as published for the
// generator's reference code; a draw is the high half of each.
TEST(xoshiro256_star_star, gives_the_reference_sequence) {
    const std::uint64_t expected[] = {11520u,
                                      0u,
                                      1509978240u,
                                      1215971899390074240u,
                                      1216172134540287360u,
                                      607988272756665600u,
                                      16172922978634559625u,
                                      8476171486693032832u,
                                      10595114339597558777u,
                                      2904607092377533576u};
    xoshiro256_star_star whole({1, 2, 3, 4});
    xoshiro256_star_star halves({1, 2, 3, 4});
    for (const std::uint64_t value : expected) {
        EXPECT_EQ(whole.next(), value);
        EXPECT_EQ(halves(), value >> 32);
    }
}

TEST(random_die, rolls_each_face_about_once_in_six) {
    random_die source;
    std::array<int, 7> counts{};
    constexpr int rolls = 60000;
    for (int i = 0; i < rolls; ++i) {
        const int value = source.roll_die();
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 6);
        ++counts[static_cast<std::size_t>(value)];
    }
    // Each count is binomial with mean 10000 and deviation about 91: six
    // deviations either way fail a fair die about once in a hundred million runs.
    for (int face = 1; face <= 6; ++face) {
        EXPECT_NEAR(counts[static_cast<std::size_t>(face)], rolls / 6, 550) << "face " << face;
    }
}

TEST(random_die, is_seeded_afresh_each_time) {
    random_die first;
    random_die second;
    std::string a, b;
    for (int i = 0; i < 40; ++i) {
        a += static_cast<char>('0' + first.roll_die());
        b += static_cast<char>('0' + second.roll_die());
    }
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace dice_guess
