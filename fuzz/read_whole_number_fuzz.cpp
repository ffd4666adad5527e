// The number reader, fed the entry in pieces, against the model that reads
// the whole entry: same class, same value.
#include <cstdint>
#include <cstdlib>

#include "entry_from_bytes.h"
#include "game/guess_entry.h"
#include "models.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using dice_guess::model::number_class;
    const dice_guess::model::entry_in_pieces input = dice_guess::model::entry_from_bytes(data, size);
    dice_guess::whole_number_reader reader;
    input.feed(reader);
    const auto read = reader.number();
    if (read != dice_guess::read_whole_number(input.entry)) std::abort();  // whole or in pieces alike
    const dice_guess::model::number_reading expected = dice_guess::model::read_number(input.entry);
    if (read.has_value() != (expected.kind != number_class::none)) std::abort();
    if (!read) return 0;
    if (read->magnitude != expected.magnitude) std::abort();
    if (read->negative != (expected.kind == number_class::negative)) std::abort();
    return 0;
}
