#include "game/guess_entry.h"

#include "console/ascii_scan.h"
#include "console/utf8.h"
#include "game/character_class.h"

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

// Digits of one entry mostly come from one script: the decade of the last
// digit is tried before the table.
class digit_reader {
public:
    int value(char32_t c) {
        if (c - zero_ < 10) return static_cast<int>(c - zero_);
        const int value = digit_value(c);
        if (value >= 0) zero_ = c - static_cast<char32_t>(value);
        return value;
    }

private:
    char32_t zero_ = U'0';
};

// Takes the digits that follow a multi-byte digit from the same decade,
// comparing bytes instead of decoding: when the decade's ten code points differ
// in their last byte alone, its digits are exactly the zero's leading bytes and
// a last byte within ten of the zero's.
template <std::size_t length, class Sink>
void take_digit_run(std::string_view entry, std::size_t& pos, char32_t zero, std::size_t& count, Sink& sink) {
    if ((zero & 0x3F) > 0x3F - 9) return;  // the decade spans two last bytes: decode as usual
    char encoded[length];
    for (std::size_t i = length - 1; i > 0; --i, zero >>= 6) encoded[i] = static_cast<char>(0x80 | (zero & 0x3F));
    encoded[0] = static_cast<char>((0xF00 >> length) | zero);  // low byte: 110, 1110 or 11110, then the rest
    const auto last_of_zero = static_cast<unsigned char>(encoded[length - 1]);
    const char* p = entry.data();
    // No further than the digits that may still come; the caller counts the
    // one past the limit, if there is one, and turns the entry down.
    const std::size_t room = max_digits - count;
    const std::size_t whole = (entry.size() - pos) / length;
    const std::size_t limit = pos + (whole < room ? whole : room) * length;
    std::size_t at = pos;  // a local: no store back after every digit
    while (at < limit) {
        const bool same_lead = utf8::same_leading_bytes<length>(p + at, encoded);
        const unsigned value = static_cast<unsigned char>(static_cast<unsigned char>(p[at + length - 1]) - last_of_zero);
        if (!same_lead || value >= 10) break;
        sink.digit(static_cast<int>(value));
        at += length;
    }
    count += (at - pos) / length;
    pos = at;
}

template <class Sink>
void take_digit_run(std::string_view entry, std::size_t& pos, std::size_t length, char32_t zero, std::size_t& count,
                    Sink& sink) {
    switch (length) {
        case 2: return take_digit_run<2>(entry, pos, zero, count, sink);
        case 3: return take_digit_run<3>(entry, pos, zero, count, sink);
        case 4: return take_digit_run<4>(entry, pos, zero, count, sink);
    }
}

// Scans an entry by the rules of a whole number, handing the sign and each
// digit to the sink; false when the entry is no number.
template <class Sink>
bool scan_whole_number(std::string_view entry, Sink& sink) {
    std::size_t pos = skip_white_space(entry, 0);
    if (pos < entry.size() && (entry[pos] == '+' || entry[pos] == '-')) {
        if (entry[pos] == '-') sink.negative();
        ++pos;
    }
    digit_reader digits;
    bool want_digit = true;  // first, and again after every underscore
    std::size_t count = 0;
    while (pos < entry.size()) {
        const auto b = static_cast<unsigned char>(entry[pos]);
        const utf8::decoded next = b < 0x80 ? utf8::decoded{b, 1} : utf8::decode_at(entry, pos);
        const int value = digits.value(next.code_point);
        if (value >= 0) {
            if (++count > max_digits) return false;
            sink.digit(value);
            want_digit = false;
            if (next.length > 1) {
                pos += next.length;
                const char32_t zero = next.code_point - static_cast<char32_t>(value);
                take_digit_run(entry, pos, next.length, zero, count, sink);
                continue;
            }
        } else if (next.code_point == U'_' && !want_digit) {
            want_digit = true;
        } else {
            break;
        }
        pos += next.length;
    }
    return !want_digit && skip_white_space(entry, pos) == entry.size();
}

// Keeps the whole value.
struct value_sink {
    whole_number number;
    void negative() { number.negative = true; }
    void digit(int value) {
        if (value != 0 || !number.magnitude.empty()) number.magnitude.push_back(static_cast<char>('0' + value));
    }
};

// Keeps only what a verdict needs: the sign, and the value while it is small.
struct verdict_sink {
    bool is_negative = false;
    int value = 0;  // capped at 10: anything above 6 is out of range alike
    void negative() { is_negative = true; }
    void digit(int digit) { value = value >= 10 ? 10 : value * 10 + digit; }
};

}  // namespace

std::optional<whole_number> read_whole_number(std::string_view entry) {
    value_sink sink;
    if (!scan_whole_number(entry, sink)) return std::nullopt;
    if (sink.number.magnitude.empty()) sink.number.negative = false;  // -0 is zero
    return std::move(sink.number);
}

guess_verdict judge_any_guess(std::string_view entry, int dice) {
    verdict_sink guess;
    if (!scan_whole_number(entry, guess)) return guess_verdict::not_a_number;
    if (guess.value == 0) return guess_verdict::out_of_range;  // zero, also as -0
    if (guess.is_negative) return guess_verdict::not_a_number;
    if (guess.value > 6) return guess_verdict::out_of_range;
    return guess.value == dice ? guess_verdict::won : guess_verdict::lost;
}

}  // namespace dice_guess
