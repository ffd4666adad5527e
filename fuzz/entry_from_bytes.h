// Turns fuzz input into a guess entry in which every class of character the
// reader tells apart is likely: a byte below 0x80 stands for itself, a byte
// from 0x80 on for one of 128 chosen pieces of text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dice_guess::model {

std::string entry_from_bytes(const std::uint8_t* data, std::size_t size);

}  // namespace dice_guess::model
