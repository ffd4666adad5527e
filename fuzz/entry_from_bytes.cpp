/*
 * Builds a fuzz entry, and the places its pieces end, from raw fuzz bytes. A table of UTF-8 texts,
 * built once, expands every byte from 0x80 on, and the leading bytes give piece lengths that are
 * used in turn. Each piece end is then moved forward out of any well-formed character, found with
 * the model's inside_characters.
 */
#include "entry_from_bytes.h"

#include <vector>

#include "game/unicode_tables.h"
#include "models.h"

namespace dice_guess::model {
namespace {

std::vector<std::string> make_pieces() {
    std::vector<std::string> pieces;
    for (const char32_t space : unicode_tables::white_space) pieces.push_back(encode(std::u32string(1, space)));
    // Digits of two-, three- and four-byte decades, the long runs among them.
    for (const char32_t zero : {0x0660, 0x06F0, 0x0966, 0xFF10, 0x1D7CE, 0x1D7F6, 0x116D0, 0x116DA, 0x11DE0}) {
        for (char32_t digit = 0; digit < 10; ++digit) pieces.push_back(encode(std::u32string(1, zero + digit)));
    }
    // Near misses: no white space, no decimal digit, no sign, or no character.
    for (const char32_t other : {0x200B, 0xFEFF, 0x180E, 0x001C, 0x00B3, 0x00BD, 0x2162, 0xFF0B, 0x2212, 0xFFFD}) {
        pieces.push_back(encode(std::u32string(1, other)));
    }
    for (const char* raw : {"\xC0\xB3", "\xE0\xA5", "\xFF"}) pieces.emplace_back(raw);
    return pieces;
}

}  // namespace

entry_in_pieces entry_from_bytes(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::string> pieces = make_pieces();
    std::size_t at = 0;
    // Up to 7 lengths, each from 1 to 256; running out of input gives no lengths, or lengths of 1.
    // For bytes 2, 3, 0 then "abcdef", the lengths are 4 and 1 and the ends are 4, 5 and 6.
    std::vector<std::size_t> lengths(at < size ? data[at++] % 8 : 0);
    for (std::size_t& length : lengths) length = 1 + (at < size ? data[at++] : 0);
    std::string raw;
    for (; at < size; ++at) {
        if (data[at] < 0x80) {
            raw += static_cast<char>(data[at]);
        } else {
            // The index wraps by the table's size, so every byte from 0x80 on picks a piece
            // whatever the table holds.
            raw += pieces[(data[at] - 0x80u) % pieces.size()];
        }
    }
    entry_in_pieces out;
    out.entry = raw;
    if (!lengths.empty()) {
        const std::vector<bool> inside_character = inside_characters(raw);
        std::size_t next = 0;
        for (std::size_t end = lengths[0]; end < raw.size(); end += lengths[++next % lengths.size()]) {
            while (inside_character[end]) ++end;
            out.ends.push_back(end);
        }
    }
    out.ends.push_back(out.entry.size());
    return out;
}

}  // namespace dice_guess::model
