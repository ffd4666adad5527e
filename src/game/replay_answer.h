// The player's answer to the replay question, and whether it is yes or no.
#pragma once

#include <cstddef>
#include <string_view>

namespace dice_guess {

// Reads the answer as it arrives (take() each piece in order), keeping as
// much as the comparison needs: its first four bytes, and its length.
class replay_answer {
public:
    void take(std::string_view piece) {
        for (std::size_t i = 0; i < piece.size() && size_ + i < kept; ++i) first_[size_ + i] = piece[i];
        // Any length past what is kept is as good as another.
        size_ = size_ + piece.size() < kept + 1 ? size_ + piece.size() : kept + 1;
    }

    // Whether the answer, lower-cased, is "yes" or "no". Only Y, E, S, N and
    // O lower-case to y, e, s, n and o, and of all bytes only those and the
    // lower-case letters themselves give them when bit 5 is set, so that is the
    // whole of the Unicode lower-case comparison for these answers.
    bool is_yes() const { return size_ == 3 && folded(0) == 'y' && folded(1) == 'e' && folded(2) == 's'; }
    bool is_no() const { return size_ == 2 && folded(0) == 'n' && folded(1) == 'o'; }

private:
    static constexpr std::size_t kept = 4;

    char folded(std::size_t i) const { return static_cast<char>(first_[i] | 0x20); }

    char first_[kept] = {};
    std::size_t size_ = 0;  // at most kept + 1
};

}  // namespace dice_guess
