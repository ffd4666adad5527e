// Byte scans that the console and the guess reader run over long stretches of
// plain ASCII; sixteen bytes a step where SSE2 is there (every x86-64).
#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dice_guess::ascii_scan {

#if defined(__SSE2__)
// The bytes of the 16 from p that stop a line scan: CR, LF, or a set top bit.
inline __m128i stop_mask(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
    return _mm_or_si128(ends, v);
}

// The bytes of the 128 from `at` for which `test`, a test of 16 bytes, holds
// in each of the eight.
template <class Test>
inline __m128i all_of_8(Test test, std::size_t at) {
    const __m128i low = _mm_and_si128(_mm_and_si128(test(at), test(at + 16)), _mm_and_si128(test(at + 32), test(at + 48)));
    const __m128i high =
        _mm_and_si128(_mm_and_si128(test(at + 64), test(at + 80)), _mm_and_si128(test(at + 96), test(at + 112)));
    return _mm_and_si128(low, high);
}
#endif

// Where in the 16 bytes from p the first CR, LF or non-ASCII byte is; 16 if
// there is none.
inline std::size_t first_stop_in_16(const char* p) {
#if defined(__SSE2__)
    return static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(_mm_movemask_epi8(stop_mask(p))) | 0x10000u));
#else
    std::size_t i = 0;
    while (i < 16 && static_cast<unsigned char>(p[i]) < 0x80 && p[i] != '\r' && p[i] != '\n') ++i;
    return i;
#endif
}

// How many bytes from the start are ASCII and neither CR nor LF.
inline std::size_t plain_prefix(const char* p, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const auto stops = [&](std::size_t at) { return stop_mask(p + at); };
    // Printable ASCII (0x20 to 0x7F) never stops a line: one signed compare a
    // vector tells it, and the full test runs only on a step that holds
    // anything else.
    const __m128i below_printable = _mm_set1_epi8(0x1F);
    const auto printable = [&](std::size_t at) {
        return _mm_cmpgt_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), below_printable);
    };
    // Most runs of ASCII in a line are short: the first 16 bytes decide them.
    if (n >= 16) {
        const unsigned stop = static_cast<unsigned>(_mm_movemask_epi8(stops(0)));
        if (stop != 0) return static_cast<std::size_t>(__builtin_ctz(stop));
        i = 16;
    }
    // Long lines go 128 bytes a step while they are printable, then 64 bytes
    // a step until a step holds a stop.
    for (; i + 128 <= n; i += 128) {
        if (_mm_movemask_epi8(all_of_8(printable, i)) != 0xFFFF) break;
    }
    for (; i + 64 <= n; i += 64) {
        const __m128i all = _mm_and_si128(_mm_and_si128(printable(i), printable(i + 16)),
                                          _mm_and_si128(printable(i + 32), printable(i + 48)));
        if (_mm_movemask_epi8(all) == 0xFFFF) continue;
        const __m128i any = _mm_or_si128(_mm_or_si128(stops(i), stops(i + 16)), _mm_or_si128(stops(i + 32), stops(i + 48)));
        if (_mm_movemask_epi8(any) != 0) break;
    }
    for (; i + 16 <= n; i += 16) {
        const unsigned stop = static_cast<unsigned>(_mm_movemask_epi8(stops(i)));
        if (stop != 0) return i + static_cast<std::size_t>(__builtin_ctz(stop));
    }
#endif
    for (; i < n; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        if (b >= 0x80 || b == '\r' || b == '\n') break;
    }
    return i;
}

constexpr bool is_ascii_white_space(unsigned char b) { return b == ' ' || (b >= 0x09 && b <= 0x0D); }

// How many bytes from the start are ASCII white space (tab to carriage return, space).
inline std::size_t white_space_prefix(const char* p, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i four = _mm_set1_epi8(4);
    const auto white = [&](std::size_t at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        // b - 9 <= 4 (unsigned) covers tab, LF, VT, FF and CR.
        const __m128i offset = _mm_sub_epi8(v, tab);
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(offset, four), offset);
        return _mm_or_si128(control, _mm_cmpeq_epi8(v, space));
    };
    const auto spaces = [&](std::size_t at) {
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), space);
    };
    // Long runs go 128 bytes a step while they are plain spaces, the usual
    // padding, which one compare a vector tells; then 64 bytes a step until a
    // step holds something else.
    for (; i + 128 <= n; i += 128) {
        if (_mm_movemask_epi8(all_of_8(spaces, i)) != 0xFFFF) break;
    }
    for (; i + 64 <= n; i += 64) {
        const __m128i plain = _mm_and_si128(_mm_and_si128(spaces(i), spaces(i + 16)), _mm_and_si128(spaces(i + 32), spaces(i + 48)));
        if (_mm_movemask_epi8(plain) == 0xFFFF) continue;
        const __m128i all = _mm_and_si128(_mm_and_si128(white(i), white(i + 16)), _mm_and_si128(white(i + 32), white(i + 48)));
        if (_mm_movemask_epi8(all) != 0xFFFF) break;
    }
    for (; i + 16 <= n; i += 16) {
        const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(white(i))) & 0xFFFFu;
        if (other != 0) return i + static_cast<std::size_t>(__builtin_ctz(other));
    }
#endif
    for (; i < n && is_ascii_white_space(static_cast<unsigned char>(p[i])); ++i) {
    }
    return i;
}

}  // namespace dice_guess::ascii_scan
