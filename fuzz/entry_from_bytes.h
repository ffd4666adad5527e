// Turns fuzz input into a guess entry in pieces, as the console hands them
// out. The input opens with a byte giving how many piece lengths follow (mod
// 8; none: one piece), then those lengths, each one plus the byte, in bytes,
// used in turn; a piece that would end inside a well-formed character ends
// after it instead. The rest is the entry, in which every class of character
// the reader tells apart is likely: a byte below 0x80 stands for itself, a
// byte from 0x80 on for one of 128 chosen pieces of text, ill-formed ones
// among them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dice_guess::model {

struct entry_in_pieces {
    std::string entry;              // as the console gives it, possibly ill-formed
    std::vector<std::size_t> ends;  // where each piece ends, ascending; the last is entry.size()

    // Hands the pieces to the reader in order.
    template <class Reader>
    void feed(Reader& reader) const {
        std::size_t from = 0;
        for (const std::size_t end : ends) {
            reader.take(std::string_view(entry).substr(from, end - from));
            from = end;
        }
    }
};

entry_in_pieces entry_from_bytes(const std::uint8_t* data, std::size_t size);

}  // namespace dice_guess::model
