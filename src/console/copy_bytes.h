// Copying the short texts that make up nearly all of the game's output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dice_guess {

// Copies n bytes, sizeof(Word) <= n <= 2 * sizeof(Word), as two words that
// may overlap.
template <class Word>
inline void copy_head_and_tail(char* to, const char* from, std::size_t n) {
    Word head;
    Word tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
}

// Game lines and prompts are short, and a call to memcpy would cost more than
// copying them: they are copied inline, in moves of 8 bytes, the last of which
// may overlap the one before it.
inline void copy_bytes(char* to, const char* from, std::size_t n) {
    if (n > 64) {
        std::memcpy(to, from, n);
    } else if (n >= 16) {
        for (std::size_t i = 0; i + 8 < n; i += 8) copy_head_and_tail<std::uint64_t>(to + i, from + i, 8);
        copy_head_and_tail<std::uint64_t>(to + n - 8, from + n - 8, 8);
    } else if (n >= 8) {
        copy_head_and_tail<std::uint64_t>(to, from, n);
    } else if (n >= 4) {
        copy_head_and_tail<std::uint32_t>(to, from, n);
    } else {
        for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    }
}

}  // namespace dice_guess
