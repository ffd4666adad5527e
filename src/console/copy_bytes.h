// Copying the short texts that make up nearly all of the game's output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Game lines and prompts are short: they are copied inline, in overlapping
// moves of 16 or 8 bytes, rather than through a call.
inline void copy_bytes(char* to, const char* from, std::size_t n) {
#if defined(__SSE2__)
    if (n >= 16 && n <= 64) {
        for (std::size_t i = 0; i + 16 < n; i += 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - 16),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - 16)));
        return;
    }
#endif
    if (n >= 8 && n < 16) return copy_head_and_tail<std::uint64_t>(to, from, n);
    if (n >= 4 && n < 8) return copy_head_and_tail<std::uint32_t>(to, from, n);
    if (n < 4) {
        for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
        return;
    }
    std::memcpy(to, from, n);
}

}  // namespace dice_guess
