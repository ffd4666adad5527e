// The guess reader, fed the entry in pieces, against the model that reads the
// whole entry, for every die value.
#include <cstdint>
#include <cstdlib>

#include "entry_from_bytes.h"
#include "game/guess_entry.h"
#include "models.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using dice_guess::guess_verdict;
    using dice_guess::model::number_class;
    const dice_guess::model::entry_in_pieces input = dice_guess::model::entry_from_bytes(data, size);
    dice_guess::guess_reader reader;
    input.feed(reader);
    const number_class kind = dice_guess::model::read_number(input.entry).kind;
    // Every die value from 1 to 6 is checked, since the same entry wins for one value and loses
    // for the others.
    for (int dice = 1; dice <= 6; ++dice) {
        guess_verdict expected = guess_verdict::not_a_number;
        if (kind == number_class::zero || kind == number_class::above_six) {
            expected = guess_verdict::out_of_range;
        } else if (kind != number_class::none && kind != number_class::negative) {
            // The kinds one to six follow zero in the enum, so the difference is the number
            // itself: four gives 4.
            const int guess = static_cast<int>(kind) - static_cast<int>(number_class::zero);
            expected = guess == dice ? guess_verdict::won : guess_verdict::lost;
        }
        // An abort marks the input as a failure for the fuzzer; both the reader fed in pieces and
        // judge_guess over the whole entry must agree with the model.
        if (reader.verdict(dice) != expected) std::abort();
        if (dice_guess::judge_guess(input.entry, dice) != expected) std::abort();
    }
    return 0;
}
