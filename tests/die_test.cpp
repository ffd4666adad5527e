#include "game/die.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace dice_guess {
namespace {

// The face comes from the high 32 bits of a draw; of those, the four
// highest would favour faces 1 to 4 (2^32 = 6q + 4) and are drawn again.
TEST(face_of, takes_the_high_half_and_turns_down_the_four_highest) {
    const struct {
        std::uint64_t draw;
        int face;
    } cases[] = {
        {0, 1},
        {0xFFFFFFFFu, 1},  // the low half counts for nothing
        {std::uint64_t{5} << 32, 6},
        {std::uint64_t{6} << 32, 1},
        {std::uint64_t{0xFFFFFFFBu} << 32, 6},  // the highest kept: 2^32 - 5 = 6q - 1
        {std::uint64_t{0xFFFFFFFCu} << 32, 0},
        {std::uint64_t{0xFFFFFFFEu} << 32 | 0x1234, 0},
        {0xFFFFFFFFFFFFFFFFu, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(face_of(c.draw), c.face) << std::hex << c.draw;
}

// The first outputs from the state {1, 2, 3, 4}, as published for the
// generator's reference code.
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
    xoshiro256_star_star engine({1, 2, 3, 4});
    for (const std::uint64_t value : expected) EXPECT_EQ(engine.next(), value);
}

// The inverse of an odd number modulo 2^64 (Newton's iteration).
constexpr std::uint64_t inverse(std::uint64_t a) {
    std::uint64_t x = a;
    for (int i = 0; i < 5; ++i) x *= 2 - a * x;
    return x;
}

// A state whose first output, rotl(s1 * 5, 7) * 9, has the high half
// 0xFFFFFFFF, which would give face 4 if it were taken: the die draws again.
TEST(random_die, draws_again_rather_than_favour_a_face) {
    constexpr std::uint64_t first = 0xFFFFFFFF00000000u;
    const std::array<std::uint64_t, 4> state = {1, std::rotr(first * inverse(9), 7) * inverse(5), 0x123456789ABCDEF, 4};
    xoshiro256_star_star engine(state);
    ASSERT_EQ(engine.next(), first);
    const int second_face = 1 + static_cast<int>((engine.next() >> 32) % 6);
    ASSERT_NE(second_face, 4);
    random_die die(state);
    EXPECT_EQ(die.roll_die(), second_face);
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
