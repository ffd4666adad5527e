#include "game/number_grammar.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "game/character_class.h"
#include "game/unicode_tables.h"
#include "text/utf8.h"
#include "text/word_scan.h"

namespace dice_guess {
namespace {

constexpr bool is_ascii_white_space(unsigned char b) { return b == ' ' || static_cast<unsigned char>(b - '\t') <= 4; }

// How long the white-space character at p is (of the n > 0 bytes there); 0
// if the character there is not white space.
std::size_t white_space_length(const char* p, std::size_t n) {
    const auto b = static_cast<unsigned char>(p[0]);
    if (b < 0x80) return is_ascii_white_space(b) ? 1 : 0;
    if (!white_space_leads[b]) return 0;  // told without decoding
    const utf8::decoded c = utf8::decode(p, n);
    return is_white_space(c.code_point) ? c.length : 0;
}

std::size_t skip_more_white_space(const char* p, std::size_t n, std::size_t pos) {
    while (pos < n) {
        const std::size_t length = white_space_length(p + pos, n - pos);
        if (length == 0) break;
        pos += length;
        // Padding is mostly one character over and over.
        pos += word_scan::repeat_run(p + pos, n - pos, p + pos - length, length);
    }
    return pos;
}

// Where the white space from pos ends.
inline std::size_t skip_white_space(const char* p, std::size_t n, std::size_t pos) {
    if (pos == n) return pos;
    const auto b = static_cast<unsigned char>(p[pos]);
    if (b < 0x80 && !is_ascii_white_space(b)) return pos;  // the common case, kept inline
    return skip_more_white_space(p, n, pos);
}

// The ten digits of every decade share all but their last byte, whose six
// low bits leave room for nine more after the zero's.
static_assert(std::all_of(unicode_tables::digit_zeros.begin(), unicode_tables::digit_zeros.end(),
                          [](char32_t zero) { return (zero & 0x3F) <= 0x3F - 9; }),
              "a decade's digits differ in more than their last byte: decode them one by one");

// The digit value of c, or -1. Digits of one entry mostly come from one
// script: the decade of the last digit is tried before the table.
inline int digit_of(char32_t c, char32_t& zero) {
    if (c - zero < 10) return static_cast<int>(c - zero);
    const int value = digit_value(c);
    if (value >= 0) zero = c - static_cast<char32_t>(value);
    return value;
}

// The digits of one decade, as bytes: `length` bytes each, the same but for
// the last, which runs from that of the zero.
struct decade_bytes {
    char zero[utf8::max_length];
    std::size_t length;

    // The value of the digit at p, with `length` bytes there; 10 or more if
    // the bytes there are no digit of the decade. Its own loop rather than
    // word_scan::same_unit: with that call the compiler lays out the whole
    // reader less well, and typical play costs about two instructions a turn
    // more.
    unsigned value_at(const char* p) const {
        for (std::size_t k = 0; k + 1 < length; ++k) {
            if (p[k] != zero[k]) return 10;
        }
        return static_cast<unsigned char>(p[length - 1] - zero[length - 1]);
    }
};

// Whether the first `count` bytes at a and b are the same; the bytes before
// the last of a digit, two at a time.
template <std::size_t count>
bool same_leading_bytes(const char* a, const char* b) {
    if constexpr (count >= 2) {
        std::uint16_t x;
        std::uint16_t y;
        std::memcpy(&x, a, 2);
        std::memcpy(&y, b, 2);
        return x == y && same_leading_bytes<count - 2>(a + 2, b + 2);
    } else if constexpr (count == 1) {
        return a[0] == b[0];
    } else {
        return true;
    }
}

// How many bytes from p, of the n there, are whole digits of the decade.
template <std::size_t length>
std::size_t decade_run(const char* p, std::size_t n, const decade_bytes& decade) {
    const auto last_of_zero = static_cast<unsigned char>(decade.zero[length - 1]);
    std::size_t i = 0;
    while (n - i >= length && same_leading_bytes<length - 1>(p + i, decade.zero) &&
           static_cast<unsigned char>(p[i + length - 1] - last_of_zero) < 10) {
        i += length;
    }
    return i;
}

std::size_t any_digit_run(const char* p, std::size_t n, const decade_bytes& decade) {
    switch (decade.length) {
        case 1: return word_scan::ascii_digit_run(p, n);
        case 2: return decade_run<2>(p, n, decade);
        case 3: return decade_run<3>(p, n, decade);
        default: return decade_run<4>(p, n, decade);
    }
}

// Takes the digits of the same decade that follow the digit of value `value`
// and `length` bytes that ends at pos, comparing bytes instead of decoding:
// while the value is zero, only zeros, which add nothing; once it is settled,
// any digit, which is only counted; else one digit at a time.
template <class Sink>
void take_decade_run(const char* p, std::size_t n, std::size_t& pos, std::size_t length, int value,
                     number_scan& scan, Sink& sink) {
    decade_bytes decade;
    decade.length = length;
    for (std::size_t k = 0; k < length; ++k) decade.zero[k] = p[pos - length + k];
    decade.zero[length - 1] = static_cast<char>(decade.zero[length - 1] - value);
    // No further than the digits that may still come; a digit past the limit
    // is left for the caller, which turns the entry down.
    const std::size_t room = max_digits - scan.count;
    const std::size_t whole = (n - pos) / length;
    const std::size_t stop = pos + (whole < room ? whole : room) * length;
    std::size_t at = pos;
    for (;;) {
        if (sink.is_zero()) at += word_scan::repeat_run(p + at, stop - at, decade.zero, length);
        if (sink.is_settled()) {
            at += any_digit_run(p + at, stop - at, decade);
            break;
        }
        if (at == stop) break;
        const unsigned digit = decade.value_at(p + at);
        if (digit >= 10) break;
        sink.digit(static_cast<int>(digit));
        at += length;
    }
    scan.count += (at - pos) / length;
    pos = at;
}

// Takes a digit of value `value` and `length` bytes at pos, and the run of
// its decade that follows; false, with the entry turned down, if it is one
// digit too many.
template <class Sink>
bool take_digits(const char* p, std::size_t n, std::size_t& pos, std::size_t length, int value, number_scan& scan,
                 Sink& sink) {
    if (++scan.count > max_digits) {
        scan.phase = number_phase::no_number;
        return false;
    }
    sink.digit(value);
    scan.phase = number_phase::digits;
    pos += length;
    take_decade_run(p, n, pos, length, value, scan, sink);
    return true;
}

template <class Sink>
void scan_piece(number_scan& scan, std::string_view piece, Sink& sink) {
    const char* p = piece.data();
    const std::size_t n = piece.size();
    std::size_t pos = 0;
    while (pos < n) {
        switch (scan.phase) {
            case number_phase::leading_space:
                pos = skip_white_space(p, n, pos);
                if (pos == n) return;
                if (p[pos] == '+' || p[pos] == '-') {
                    if (p[pos] == '-') sink.minus();
                    ++pos;
                }
                scan.phase = number_phase::first_digit;
                break;
            case number_phase::first_digit:
            case number_phase::digit_after_underscore:
            case number_phase::digits: {
                const utf8::decoded c = utf8::decode(p + pos, n - pos);
                const int value = digit_of(c.code_point, scan.zero);
                if (value >= 0) {
                    if (!take_digits(p, n, pos, c.length, value, scan, sink)) return;
                } else if (scan.phase != number_phase::digits) {  // a digit had to come here
                    scan.phase = number_phase::no_number;
                    return;
                } else if (c.code_point == U'_') {
                    scan.phase = number_phase::digit_after_underscore;
                    ++pos;
                } else {
                    scan.phase = number_phase::trailing_space;
                }
                break;
            }
            case number_phase::trailing_space:
                if (skip_white_space(p, n, pos) != n) scan.phase = number_phase::no_number;
                return;
            case number_phase::no_number:
                return;
        }
    }
}

}  // namespace

void scan_number(number_scan& scan, std::string_view piece, verdict_digits& digits) { scan_piece(scan, piece, digits); }

void scan_number(number_scan& scan, std::string_view piece, value_digits& digits) { scan_piece(scan, piece, digits); }

}  // namespace dice_guess
