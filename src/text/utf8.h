// UTF-8 as the Unicode standard defines it (chapter 3, table 3-7 "Well-Formed
// UTF-8 Byte Sequences"). Whatever does not fit that table is ill-formed and
// stands for U+FFFD, one per maximal subpart ("U+FFFD Substitution of Maximal
// Subparts"), so that no byte sequence can pass for a character it is not.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/ascii_scan.h"

namespace dice_guess::utf8 {

inline constexpr char32_t replacement_character = 0xFFFD;
inline constexpr std::string_view encoded_replacement_character = "\xEF\xBF\xBD";

// What a byte says when it starts a sequence: how long the sequence is (0 when
// the byte cannot start one) and the range its second byte must lie in.
struct lead_byte {
    std::uint8_t length;
    std::uint8_t second_min;
    std::uint8_t second_max;
};

constexpr lead_byte lead_of(unsigned char b) {
    if (b < 0x80) return {1, 0, 0};
    if (b < 0xC2) return {0, 0, 0};  // continuation bytes, overlong C0 and C1
    if (b < 0xE0) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};  // no overlong forms
    if (b == 0xED) return {3, 0x80, 0x9F};  // no surrogates
    if (b < 0xF0) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};  // no overlong forms
    if (b < 0xF4) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};  // nothing above U+10FFFF
    return {0, 0, 0};
}

// The same for every byte, worked out by the compiler: one load at run time.
inline constexpr auto lead_table = [] {
    std::array<lead_byte, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b) table[b] = lead_of(static_cast<unsigned char>(b));
    return table;
}();

constexpr lead_byte classify_lead(unsigned char b) { return lead_table[b]; }

constexpr bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The range that byte number `index` (1, 2 or 3) of a sequence must lie in.
constexpr bool fits_continuation(lead_byte lead, std::size_t index, unsigned char b) {
    return index == 1 ? static_cast<unsigned char>(b - lead.second_min) <= lead.second_max - lead.second_min
                      : is_continuation(b);
}

struct decoded {
    char32_t code_point;  // U+FFFD for an ill-formed subpart
    std::size_t length;   // bytes taken, at least 1
};

// Decodes the character that starts at text[pos], pos < text.size().
constexpr decoded decode_at(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char b0 = byte(0);
    if (b0 < 0x80) return {b0, 1};
    const lead_byte lead = classify_lead(b0);
    const std::size_t available = text.size() - pos;
    if (lead.length == 0) return {replacement_character, 1};
    if (available < 2 || !fits_continuation(lead, 1, byte(1))) return {replacement_character, 1};
    if (lead.length == 2) return {static_cast<char32_t>((b0 & 0x1F) << 6 | (byte(1) & 0x3F)), 2};
    if (available < 3 || !is_continuation(byte(2))) return {replacement_character, 2};
    if (lead.length == 3) {
        return {static_cast<char32_t>((b0 & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F)), 3};
    }
    if (available < 4 || !is_continuation(byte(3))) return {replacement_character, 3};
    return {static_cast<char32_t>((b0 & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F)),
            4};
}

inline std::uint16_t load_u16(const char* p) {
    std::uint16_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Whether two sequences of `length` bytes share all but their last byte.
template <std::size_t length>
bool same_leading_bytes(const char* a, const char* b) {
    if constexpr (length == 3) {
        return load_u16(a) == load_u16(b);  // one 16-bit compare
    } else {
        bool same = true;
        for (std::size_t k = 0; k + 1 < length; ++k) same = same && a[k] == b[k];
        return same;
    }
}

// Whether the `length` bytes at p share all but their last byte with `model`
// and end in a byte from `low` to `low + span`.
template <std::size_t length>
bool fits_model(const char* p, const char* model, unsigned char low, unsigned char span) {
    return same_leading_bytes<length>(p, model) &&
           static_cast<unsigned char>(static_cast<unsigned char>(p[length - 1]) - low) <= span;
}

// The same run as same_lead_run below, sixteen sequences a step; for long
// runs only, as the set-up costs as much as a few sequences one by one.
template <std::size_t length>
[[gnu::noinline]] std::size_t long_same_lead_run(const char* p, std::size_t n, const char* model, unsigned char low,
                                                 unsigned char span) {
    std::size_t i = 0;
#if defined(__SSE2__)
    constexpr std::size_t step = 16 * length;  // sixteen sequences in `length` vectors
    // Byte by byte, the difference from `pattern` must be 0 for a leading
    // byte and at most `span` for a last byte, which is what `limit` holds.
    // Both repeat every `length` bytes: one period is written, then doubled.
    alignas(16) unsigned char pattern[step];
    alignas(16) unsigned char limit[step];
    for (std::size_t j = 0; j + 1 < length; ++j) {
        pattern[j] = static_cast<unsigned char>(model[j]);
        limit[j] = 0;
    }
    pattern[length - 1] = low;
    limit[length - 1] = span;
    for (std::size_t filled = length; filled < step; filled *= 2) {
        std::memcpy(pattern + filled, pattern, filled);
        std::memcpy(limit + filled, limit, filled);
    }
    __m128i patterns[length];
    __m128i limits[length];
    for (std::size_t k = 0; k < length; ++k) {
        patterns[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern + 16 * k));
        limits[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(limit + 16 * k));
    }
    for (; n - i >= step; i += step) {
        __m128i fit = _mm_set1_epi8(-1);
        for (std::size_t k = 0; k < length; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16 * k));
            const __m128i difference = _mm_sub_epi8(v, patterns[k]);
            fit = _mm_and_si128(fit, _mm_cmpeq_epi8(_mm_min_epu8(difference, limits[k]), difference));
        }
        if (_mm_movemask_epi8(fit) != 0xFFFF) break;
    }
#endif
    while (n - i >= length && fits_model<length>(p + i, model, low, span)) i += length;
    return i;
}

// How many bytes from p, in whole sequences of `length` bytes, share all but
// their last byte with the sequence at `model` and end in a byte from `low` to
// `low + span`. Text of one script is mostly such runs: the continuation bytes
// of a well-formed character (low 0x80, span 0x3F), or the digits of one
// decade.
template <std::size_t length>
std::size_t same_lead_run(const char* p, std::size_t n, const char* model, unsigned char low, unsigned char span) {
    constexpr std::size_t few = 16 * length;
    std::size_t i = 0;
    while (n - i >= length && fits_model<length>(p + i, model, low, span)) {
        i += length;
        if (i == few) return i + long_same_lead_run<length>(p + i, n - i, model, low, span);
    }
    return i;
}

// The well-formed sequence of `length` bytes at `at` is followed, in text of
// one script, by more that share all its bytes but the last: those are
// well-formed too, whatever continuation byte ends them. Returns the end of
// the run.
inline std::size_t skip_same_lead(const char* p, std::size_t at, std::size_t n, std::size_t length) {
    switch (length) {
        case 2: return at + same_lead_run<2>(p + at, n - at, p + at, 0x80, 0x3F);
        case 3: return at + same_lead_run<3>(p + at, n - at, p + at, 0x80, 0x3F);
        default: return at + same_lead_run<4>(p + at, n - at, p + at, 0x80, 0x3F);
    }
}

// How many bytes from the start are whole, well-formed characters other than
// CR and LF.
inline std::size_t clean_prefix(const char* p, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(p[i]);
        if (b < 0x80) {
            if (b == '\r' || b == '\n') return i;
            i += ascii_scan::plain_prefix(p + i, n - i);
            continue;
        }
        // Runs of non-ASCII characters, such as digits of other scripts, are
        // taken here without going back to the ASCII scan for each one.
        const lead_byte lead = classify_lead(b);
        if (lead.length == 0 || n - i < lead.length) return i;
        if (!fits_continuation(lead, 1, static_cast<unsigned char>(p[i + 1]))) return i;
        if (lead.length >= 3 && !is_continuation(static_cast<unsigned char>(p[i + 2]))) return i;
        if (lead.length == 4 && !is_continuation(static_cast<unsigned char>(p[i + 3]))) return i;
        i = skip_same_lead(p, i, n, lead.length);
    }
    return i;
}

}  // namespace dice_guess::utf8
