// The player's answer to the replay question, and whether it is yes or no.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace dice_guess {

// Reads the answer as it arrives (take() each piece in order), keeping as
// much as the comparison needs: its first four bytes, and its length.
class replay_answer {
public:
    void take(std::string_view piece) {
        if (size_ < kept) {
            const std::size_t n = piece.size() < kept - size_ ? piece.size() : kept - size_;
            // n is 0 to 4: two moves of two bytes, which may overlap, or one
            // byte. Typical play costs 352 instructions a turn with a loop
            // over the bytes, 335 so.
            if (n >= 2) {
                std::memcpy(first_ + size_, piece.data(), 2);
                std::memcpy(first_ + size_ + n - 2, piece.data() + n - 2, 2);
            } else if (n == 1) {
                first_[size_] = piece[0];
            }
        }
        // Any length past what is kept is as good as another.
        size_ = size_ + piece.size() < kept + 1 ? size_ + piece.size() : kept + 1;
    }

    // Whether the answer, lower-cased, is "yes" or "no". Only Y, E, S, N and
    // O lower-case to y, e, s, n and o, and of all bytes only those and the
    // lower-case letters themselves give them when bit 5 is set, so that is
    // the whole of the Unicode lower-case comparison for these answers. The
    // four bytes are compared at once; the kept bytes past the answer are
    // zero, which the same bit makes spaces.
    bool is_yes() const { return size_ == 3 && folded() == word_of("yes "); }
    bool is_no() const { return size_ == 2 && folded() == word_of("no  "); }

private:
    static constexpr std::size_t kept = 4;

    static std::uint32_t word_of(const char* bytes) {
        std::uint32_t word;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    }
    std::uint32_t folded() const { return word_of(first_) | 0x20202020u; }

    char first_[kept] = {};
    std::size_t size_ = 0;  // at most kept + 1
};

}  // namespace dice_guess
