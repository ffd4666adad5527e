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
// copying them: they are copied inline, in moves of 16 bytes (which compilers
// make one load and one store where the processor has 16-byte registers), the
// last of which may overlap the one before it.
inline void copy_bytes(char* to, const char* from, std::size_t n) {
    constexpr std::size_t chunk = 16;
    if (n > 4 * chunk) {
        std::memcpy(to, from, n);
    } else if (n >= chunk) {
        for (std::size_t i = 0; i + chunk < n; i += chunk) std::memcpy(to + i, from + i, chunk);
        std::memcpy(to + n - chunk, from + n - chunk, chunk);
    } else if (n >= 8) {
        copy_head_and_tail<std::uint64_t>(to, from, n);
    } else if (n >= 4) {
        copy_head_and_tail<std::uint32_t>(to, from, n);
    } else {
        for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    }
}

}  // namespace dice_guess
