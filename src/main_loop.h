// The life of the program: the first turn, then the replay question after
// every turn until the player answers no.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "console/console.h"
#include "game/turn.h"

namespace dice_guess {

// The player's answer to the replay question, kept as far as the comparison
// needs it: its first four bytes, and its length.
class replay_answer {
public:
    void take(std::string_view piece) {
        if (size_ < kept) {
            const std::size_t n = piece.size() < kept - size_ ? piece.size() : kept - size_;
            // n is 0 to 4: two moves of two bytes, which may overlap, or one byte.
            if (n >= 2) {
                std::memcpy(first_.data() + size_, piece.data(), 2);
                std::memcpy(first_.data() + size_ + n - 2, piece.data() + n - 2, 2);
            } else if (n == 1) {
                first_[size_] = piece[0];
            }
        }
        // Any length past what is kept is as good as another.
        size_ = size_ + piece.size() < kept + 1 ? size_ + piece.size() : kept + 1;
    }

    // Whether the answer, lower-cased, is "yes" or "no". Only Y, E, S, N and
    // O lower-case to y, e, s, n and o, and setting bit 5 lower-cases exactly
    // those of the ASCII letters, so that is the whole of the Unicode
    // lower-case comparison for these answers. The kept bytes past the answer
    // are zero, which the same bit makes spaces.
    bool is_yes() const { return size_ == 3 && folded() == word("yes "); }
    bool is_no() const { return size_ == 2 && folded() == word("no  "); }

private:
    static constexpr std::size_t kept = 4;

    static constexpr std::uint32_t word(const char (&text)[kept + 1]) {
        return std::bit_cast<std::uint32_t>(std::array<char, kept>{text[0], text[1], text[2], text[3]});
    }
    std::uint32_t folded() const { return std::bit_cast<std::uint32_t>(first_) | 0x20202020u; }

    std::array<char, kept> first_ = {};
    std::size_t size_ = 0;  // at most kept + 1
};

// Plays on the given console and die; returns when the player answers no or
// input ends.
template <console Console, die Die>
void run_app(Console& io, Die& source) {
    io.say_line("Running application...");
    // One place plays a turn, so that the turn is inlined here.
    for (;;) {
        if (play_turn(io, source) == turn_end::input_ended) return;
        for (;;) {
            replay_answer response;
            if (!io.ask_line("Do you want to run the app again? (yes/no) ", response)) return;
            if (response.is_no()) {
                io.say_line("Exiting the application.");
                return;
            }
            if (response.is_yes()) break;
            io.say_line("Invalid response. Please enter 'yes' or 'no'.");
        }
        io.say_line("Running application again...");
    }
}

// Plays on the standard streams with a fair die. Throws console_failure when
// standard input or output fails.
void run_app();

}  // namespace dice_guess
