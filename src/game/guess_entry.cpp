#include "game/guess_entry.h"

#include "game/character_class.h"
#include "text/ascii_scan.h"
#include "text/utf8.h"

namespace dice_guess {
namespace {

std::size_t skip_more_white_space(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {
            if (!ascii_scan::is_ascii_white_space(b)) break;
            pos += ascii_scan::white_space_prefix(text.data() + pos, text.size() - pos);
            continue;
        }
        if (!white_space_leads[b]) break;
        const utf8::decoded next = utf8::decode_at(text, pos);
        if (!is_white_space(next.code_point)) break;
        pos += next.length;
    }
    return pos;
}

inline std::size_t skip_white_space(std::string_view text, std::size_t pos) {
    if (pos == text.size()) return pos;
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80 && !ascii_scan::is_ascii_white_space(b)) return pos;  // the common case, kept inline
    return skip_more_white_space(text, pos);
}

// The digit value of c, or -1. Digits of one entry mostly come from one
// script: the decade of the last digit is tried before the table.
inline int digit_of(char32_t c, char32_t& zero) {
    if (c - zero < 10) return static_cast<int>(c - zero);
    const int value = digit_value(c);
    if (value >= 0) zero = c - static_cast<char32_t>(value);
    return value;
}

// Takes the digits that follow a multi-byte digit from the same decade,
// comparing bytes instead of decoding: when the decade's ten code points differ
// in their last byte alone, its digits are exactly the zero's leading bytes and
// a last byte within ten of the zero's. Once the sink needs no more values,
// the digits are only counted, sixteen a step.
template <std::size_t length, class Sink>
void take_digit_run(std::string_view piece, std::size_t& pos, char32_t zero, std::size_t& count, Sink& sink) {
    if ((zero & 0x3F) > 0x3F - 9) return;  // the decade spans two last bytes: decode as usual
    char encoded[length];
    for (std::size_t i = length - 1; i > 0; --i, zero >>= 6) encoded[i] = static_cast<char>(0x80 | (zero & 0x3F));
    encoded[0] = static_cast<char>((0xF00 >> length) | zero);  // low byte: 110, 1110 or 11110, then the rest
    const auto last_of_zero = static_cast<unsigned char>(encoded[length - 1]);
    const char* p = piece.data();
    // No further than the digits that may still come; the caller counts the
    // one past the limit, if there is one, and turns the entry down.
    const std::size_t room = max_digits - count;
    const std::size_t whole = (piece.size() - pos) / length;
    const std::size_t limit = pos + (whole < room ? whole : room) * length;
    std::size_t at = pos;  // a local: no store back after every digit
    while (at < limit && sink.wants_values()) {
        const bool same_lead = utf8::same_leading_bytes<length>(p + at, encoded);
        const unsigned value = static_cast<unsigned char>(static_cast<unsigned char>(p[at + length - 1]) - last_of_zero);
        if (!same_lead || value >= 10) break;
        sink.digit(static_cast<int>(value));
        at += length;
    }
    if (at < limit && !sink.wants_values()) at += utf8::same_lead_run<length>(p + at, limit - at, encoded, last_of_zero, 9);
    count += (at - pos) / length;
    pos = at;
}

template <class Sink>
void take_digit_run(std::string_view piece, std::size_t& pos, std::size_t length, char32_t zero, std::size_t& count,
                    Sink& sink) {
    switch (length) {
        case 2: return take_digit_run<2>(piece, pos, zero, count, sink);
        case 3: return take_digit_run<3>(piece, pos, zero, count, sink);
        case 4: return take_digit_run<4>(piece, pos, zero, count, sink);
    }
}

// Takes one digit, and the run of its decade that follows; false, with the
// scan turned down, if it is one too many.
template <class Sink>
bool take_digits(std::string_view piece, std::size_t& pos, utf8::decoded digit, int value, number_scan& scan,
                 Sink& sink) {
    if (++scan.count > max_digits) {
        scan.phase = number_phase::no_number;
        return false;
    }
    sink.digit(value);
    scan.phase = number_phase::digits;
    pos += digit.length;
    if (digit.length > 1) take_digit_run(piece, pos, digit.length, digit.code_point - static_cast<char32_t>(value), scan.count, sink);
    return true;
}

// Carries the scan of an entry through one more piece of it, handing the
// sign and each digit to the sink. Bytes that form no character are no part
// of a number.
template <class Sink>
void scan_piece(number_scan& scan, std::string_view piece, Sink& sink) {
    std::size_t pos = 0;
    while (pos < piece.size()) {
        switch (scan.phase) {
            case number_phase::leading_space:
                pos = skip_white_space(piece, pos);
                if (pos == piece.size()) return;
                if (piece[pos] == '+' || piece[pos] == '-') {
                    if (piece[pos] == '-') sink.minus();
                    ++pos;
                }
                scan.phase = number_phase::first_digit;
                break;
            case number_phase::first_digit:
            case number_phase::digit_after_underscore:
            case number_phase::digits: {
                const utf8::decoded next = utf8::decode_at(piece, pos);
                const int value = digit_of(next.code_point, scan.zero);
                if (value >= 0) {
                    if (!take_digits(piece, pos, next, value, scan, sink)) return;
                } else if (scan.phase != number_phase::digits) {  // a digit had to come here
                    scan.phase = number_phase::no_number;
                    return;
                } else if (next.code_point == U'_') {
                    scan.phase = number_phase::digit_after_underscore;
                    ++pos;
                } else {
                    scan.phase = number_phase::trailing_space;
                }
                break;
            }
            case number_phase::trailing_space:
                if (skip_white_space(piece, pos) != piece.size()) scan.phase = number_phase::no_number;
                return;
            case number_phase::no_number:
                return;
        }
    }
}

}  // namespace

void guess_reader::take_slowly(std::string_view piece) { scan_piece(scan_, piece, digits_); }

void whole_number_reader::take(std::string_view piece) { scan_piece(scan_, piece, digits_); }

std::optional<whole_number> whole_number_reader::number() const {
    if (!scan_.is_number()) return std::nullopt;
    whole_number number = digits_.number;
    if (number.magnitude.empty()) number.negative = false;  // -0 is zero
    return number;
}

}  // namespace dice_guess
