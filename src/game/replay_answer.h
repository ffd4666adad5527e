// The player's answer to the replay question, and whether it is yes or no.
#pragma once

#include <cstddef>
#include <string_view>

namespace dice_guess {

// Reads the answer as it arrives (take() each piece in order), keeping as
// much as the comparison needs: its first three bytes, and whether it is
// longer than that.
class replay_answer {
public:
    void take(std::string_view piece) {
        for (const char c : piece) {
            if (size_ > kept) return;  // no longer "yes" or "no", whatever follows
            if (size_ < kept) first_[size_] = c;
            ++size_;
        }
    }

    // Whether the answer, lower-cased, is "yes" or "no".
    bool is_yes() const { return is("yes"); }
    bool is_no() const { return is("no"); }

private:
    static constexpr std::size_t kept = 3;

    // Only Y, E, S, N and O lower-case to y, e, s, n and o, and of all bytes
    // only those and the lower-case letters themselves give them with bit 5
    // set: that is the whole of the Unicode lower-case comparison here.
    bool is(std::string_view word) const {
        if (size_ != word.size()) return false;
        for (std::size_t i = 0; i < size_; ++i) {
            if ((first_[i] | 0x20) != word[i]) return false;
        }
        return true;
    }

    char first_[kept] = {};
    std::size_t size_ = 0;  // at most kept + 1
};

}  // namespace dice_guess
