// The player's answer to the replay question, and whether it is yes or no.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dice_guess {

// Reads the answer as it arrives (take() each piece in order), keeping its
// bytes, lower-cased, while there are no more than an answer has, and its length.
class replay_answer {
public:
    void take(std::string_view piece) {
        if (size_ + piece.size() > sizeof first_) {
            size_ += piece.size();
            return;
        }
        for (const char c : piece) first_[size_++] = lowered(c);
    }

    // Whether the answer, lower-cased, is "yes" or "no".
    bool is_yes() const { return size_ == 3 && std::string_view(first_, 3) == "yes"; }
    bool is_no() const { return size_ == 2 && std::string_view(first_, 2) == "no"; }

private:
    // Only Y, E, S, N and O lower-case to y, e, s, n and o, and of all bytes
    // only those and the lower-case letters themselves give them with bit 5
    // set: that is the whole of the Unicode lower-case comparison here.
    static char lowered(char c) { return static_cast<char>(c | 0x20); }

    char first_[3] = {};     // as long as "yes"
    std::uint64_t size_ = 0;  // no line reaches 2^64 bytes
};

}  // namespace dice_guess
