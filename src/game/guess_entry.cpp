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

guess_verdict judge_guess(std::string_view entry, int dice) {
    verdict_sink guess;
    if (!scan_whole_number(entry, guess)) return guess_verdict::not_a_number;
    if (guess.value == 0) return guess_verdict::out_of_range;  // zero, also as -0
    if (guess.is_negative) return guess_verdict::not_a_number;
    if (guess.value > 6) return guess_verdict::out_of_range;
    return guess.value == dice ? guess_verdict::won : guess_verdict::lost;
}

}  // namespace dice_guess
