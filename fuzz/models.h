// Small, plainly correct models of the line reader and the guess reader, for
// the differential fuzz targets. They trade speed for being checkable by eye.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dice_guess::model {

// Decodes all of the bytes at once. A byte that cannot start a sequence, and
// every maximal ill-formed subpart (the longest start of a well-formed
// sequence that is not followed by its end), becomes one U+FFFD.
std::u32string decode(std::string_view bytes);

std::string encode(std::u32string_view text);

// For each place from 0 to bytes.size(), whether it lies inside a
// well-formed character of the bytes, where no piece may end.
std::vector<bool> inside_characters(std::string_view bytes);

// The lines of the bytes, their bytes as they came: split at LF, CR LF and a
// lone CR; a last line without terminator counts if it has a byte.
std::vector<std::string> lines(std::string_view bytes);

// What a guess entry is, by the rules of a whole number.
enum class number_class { none, negative, zero, one, two, three, four, five, six, above_six };

struct number_reading {
    number_class kind = number_class::none;
    std::string magnitude;  // the digits without leading zeros
};

number_reading read_number(std::string_view entry);

}  // namespace dice_guess::model
