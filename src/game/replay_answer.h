// The player's answer to the replay question, and whether it is yes or no.
#pragma once

#include <cstddef>
#include <string_view>

namespace dice_guess {

// Reads the answer as it arrives (take() each piece in order), keeping as
// much as the comparison needs: its first four bytes, lower-cased.
class replay_answer {
public:
    void take(std::string_view piece) {
        // Past kept + 1 bytes, any length is as good as another.
        std::size_t size = size_;  // a local, which the stores of chars leave alone
        for (const char c : piece) {
            if (size == sizeof lowered_) break;
            lowered_[size++] = lowered(c);
        }
        size_ = size;
    }

    // Whether the answer, lower-cased, is "yes" or "no".
    bool is_yes() const { return std::string_view(lowered_, size_) == "yes"; }
    bool is_no() const { return std::string_view(lowered_, size_) == "no"; }

private:
    static constexpr std::size_t kept = 3;

    // Only Y, E, S, N and O lower-case to y, e, s, n and o, and of all bytes
    // only those and the lower-case letters themselves give them with bit 5
    // set: that is the whole of the Unicode lower-case comparison here.
    static char lowered(char c) { return static_cast<char>(c | 0x20); }

    char lowered_[kept + 1] = {};
    std::size_t size_ = 0;  // at most sizeof lowered_
};

}  // namespace dice_guess
