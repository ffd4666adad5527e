#include "game/guess_entry.h"

#include "console/ascii_scan.h"
#include "console/utf8.h"
#include "game/character_class.h"

namespace dice_guess {
namespace {

std::size_t skip_white_space(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        pos += ascii_scan::white_space_prefix(text.data() + pos, text.size() - pos);
        if (pos == text.size() || static_cast<unsigned char>(text[pos]) < 0x80) break;
        const utf8::decoded next = utf8::decode_at(text, pos);
        if (!is_white_space(next.code_point)) break;
        pos += next.length;
    }
    return pos;
}

utf8::decoded character_at(std::string_view text, std::size_t pos) {
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80) return {b, 1};
    return utf8::decode_at(text, pos);
}

}  // namespace

std::optional<whole_number> read_whole_number(std::string_view entry) {
    whole_number number;
    std::size_t pos = skip_white_space(entry, 0);
    if (pos < entry.size() && (entry[pos] == '+' || entry[pos] == '-')) {
        number.negative = entry[pos] == '-';
        ++pos;
    }
    // A digit is wanted first, and again after every underscore.
    bool want_digit = true;
    std::size_t digits = 0;
    while (pos < entry.size()) {
        const utf8::decoded next = character_at(entry, pos);
        const int value = digit_value(next.code_point);
        if (value >= 0) {
            if (++digits > max_digits) return std::nullopt;
            if (value != 0 || !number.magnitude.empty()) number.magnitude.push_back(static_cast<char>('0' + value));
            want_digit = false;
        } else if (next.code_point == U'_' && !want_digit) {
            want_digit = true;
        } else {
            break;
        }
        pos += next.length;
    }
    if (want_digit) return std::nullopt;
    if (skip_white_space(entry, pos) != entry.size()) return std::nullopt;
    if (number.magnitude.empty()) number.negative = false;
    return number;
}

guess_verdict judge_guess(std::string_view entry, int dice) {
    const std::optional<whole_number> guess = read_whole_number(entry);
    if (!guess || guess->negative) return guess_verdict::not_a_number;
    // Without leading zeros, one digit 1 to 6 is the only way to be on the die.
    if (guess->magnitude.size() != 1 || guess->magnitude[0] > '6') return guess_verdict::out_of_range;
    return guess->magnitude[0] - '0' == dice ? guess_verdict::won : guess_verdict::lost;
}

}  // namespace dice_guess
