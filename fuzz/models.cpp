/*
 * Reference versions of UTF-8 decoding and encoding, line splitting and whole-number reading,
 * written to be checked by eye rather than for speed. decode turns bytes into code points and
 * replaces ill-formed parts with U+FFFD. inside_characters finds character boundaries by checking
 * that decode and encode round-trip each character. read_number decodes the entry first and then
 * classifies it with is_white_space and digit_value from character_class.h.
 */
#include "models.h"

#include "game/character_class.h"
#include "game/guess_entry.h"

namespace dice_guess::model {

namespace {

struct byte_range {
    unsigned char low, high;
};

// Table 3-7 of the Unicode standard, "Well-Formed UTF-8 Byte Sequences": the
// ranges of the bytes after each first byte.
std::vector<byte_range> following_ranges(unsigned char first) {
    const byte_range any{0x80, 0xBF};
    if (first >= 0xC2 && first <= 0xDF) return {any};
    if (first == 0xE0) return {{0xA0, 0xBF}, any};
    if (first >= 0xE1 && first <= 0xEC) return {any, any};
    if (first == 0xED) return {{0x80, 0x9F}, any};
    if (first >= 0xEE && first <= 0xEF) return {any, any};
    if (first == 0xF0) return {{0x90, 0xBF}, any, any};
    if (first >= 0xF1 && first <= 0xF3) return {any, any, any};
    if (first == 0xF4) return {{0x80, 0x8F}, any, any};
    // An empty result marks a byte that cannot start a sequence: continuation bytes, 0xC0, 0xC1,
    // and 0xF5 and above.
    return {};
}

}  // namespace

std::u32string decode(std::string_view bytes) {
    std::u32string out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        if (first < 0x80) {
            out += first;
            ++i;
            continue;
        }
        const std::vector<byte_range> ranges = following_ranges(first);
        std::size_t taken = 1;
        while (taken <= ranges.size() && i + taken < bytes.size()) {
            const auto b = static_cast<unsigned char>(bytes[i + taken]);
            if (b < ranges[taken - 1].low || b > ranges[taken - 1].high) break;
            ++taken;
        }
        if (!ranges.empty() && taken == ranges.size() + 1) {
            // The mask keeps the first byte's payload bits: 0x1F for two bytes, 0x0F for three,
            // 0x07 for four. For C3 A9, 0x03 << 6 | 0x29 gives 0xE9.
            char32_t cp = first & (0xFF >> (taken + 1));
            for (std::size_t k = 1; k < taken; ++k) cp = cp << 6 | (bytes[i + k] & 0x3F);
            out += cp;
        } else {
            // One replacement covers all the taken bytes. E1 80 at the end of input gives a single
            // U+FFFD, while E0 41 gives U+FFFD and then 'A', because 41 was out of range and not
            // taken.
            out += U'\uFFFD';
        }
        i += taken;
    }
    return out;
}

std::string encode(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::vector<bool> inside_characters(std::string_view bytes) {
    std::vector<bool> inside(bytes.size() + 1);
    std::size_t i = 0;
    while (i < bytes.size()) {
        // A character is well-formed when its bytes decode to one code point
        // whose encoding they are: a replacement for ill-formed bytes is not.
        std::size_t length = 1;
        // Keeps the shortest length from 1 to 4 that is one well-formed character. A lone U+FFFD
        // from ill-formed bytes fails the round trip, so such a byte stands alone with length 1.
        for (std::size_t n = 1; n <= 4 && i + n <= bytes.size(); ++n) {
            const std::u32string one = decode(bytes.substr(i, n));
            if (one.size() == 1 && encode(one) == bytes.substr(i, n)) {
                length = n;
                break;
            }
        }
        for (std::size_t k = i + 1; k < i + length; ++k) inside[k] = true;
        i += length;
    }
    return inside;
}

std::vector<std::string> lines(std::string_view bytes) {
    std::vector<std::string> out;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            out.push_back(line);
            line.clear();
            // CR LF closes one line, not two: "a\r\nb\rc" gives a, b and c, and "\n\n" gives two
            // empty lines.
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += bytes[i];
        }
    }
    // A trailing line with no terminator is kept only if it is not empty, so input that ends in a
    // line end adds no empty line.
    if (!line.empty()) out.push_back(line);
    return out;
}

number_reading read_number(std::string_view entry) {
    const std::u32string text = decode(entry);
    std::size_t i = 0;
    const auto skip_spaces = [&] {
        while (i < text.size() && is_white_space(text[i])) ++i;
    };
    skip_spaces();
    bool negative = false;
    if (i < text.size() && (text[i] == U'+' || text[i] == U'-')) negative = text[i++] == U'-';
    std::string digits;  // every digit, leading zeros too
    for (;;) {
        // Each pass needs a digit first, so a leading, doubled or trailing underscore, or no
        // digits at all, gives no reading.
        if (i == text.size() || digit_value(text[i]) < 0) return {};  // a digit must come here
        digits += static_cast<char>('0' + digit_value(text[i++]));
        if (i < text.size() && digit_value(text[i]) >= 0) continue;
        // An underscore is skipped only between two digits: "0_0_4" collects "004".
        if (i + 1 < text.size() && text[i] == U'_' && digit_value(text[i + 1]) >= 0) {
            ++i;
            continue;
        }
        break;
    }
    skip_spaces();
    // The whole entry must be used, and the digit count, leading zeros included, must not exceed
    // max_digits.
    if (i != text.size() || digits.size() > max_digits) return {};
    number_reading reading;
    // find_first_not_of gives npos when every digit is zero; min clamps it to the size, which
    // leaves an empty magnitude.
    reading.magnitude = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
    // Zero is checked before the sign, so "-0" reads as zero, not as negative.
    if (reading.magnitude.empty()) {
        reading.kind = number_class::zero;
    } else if (negative) {
        reading.kind = number_class::negative;
    } else if (reading.magnitude.size() > 1 || reading.magnitude[0] > '6') {
        reading.kind = number_class::above_six;
    } else {
        reading.kind = static_cast<number_class>(static_cast<int>(number_class::zero) + (reading.magnitude[0] - '0'));
    }
    return reading;
}

}  // namespace dice_guess::model
