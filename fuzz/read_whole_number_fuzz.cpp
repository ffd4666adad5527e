// read_whole_number against the model: same class, same value.
#include <cstdint>
#include <cstdlib>

#include "entry_from_bytes.h"
#include "game/guess_entry.h"
#include "models.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using dice_guess::model::number_class;
    const std::string entry = dice_guess::model::entry_from_bytes(data, size);
    const auto read = dice_guess::read_whole_number(entry);
    const dice_guess::model::number_reading expected = dice_guess::model::read_number(entry);
    if (read.has_value() != (expected.kind != number_class::none)) std::abort();
    if (!read) return 0;
    if (read->magnitude != expected.magnitude) std::abort();
    if (read->negative != (expected.kind == number_class::negative)) std::abort();
    return 0;
}
