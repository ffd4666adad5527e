// What the player's guess entry means: a whole number or none, and the verdict
// that it earns against the die. The entry is read as it arrives, piece by
// piece, keeping only where the reading stands: no entry, however long, is
// held whole.
#pragma once

#include <optional>
#include <string_view>

#include "game/number_grammar.h"

namespace dice_guess {

enum class guess_verdict { won, lost, out_of_range, not_a_number };

// Reads a guess entry as it arrives: take() each piece of the entry in order
// (UTF-8, each piece ending on a character boundary), then ask for the
// verdict.
class guess_reader {
public:
    void take(std::string_view piece) { read_number_piece(state_, piece, digits_); }

    // Judges the entry read so far against the die (1 to 6), by its true value.
    guess_verdict verdict(int dice) const {
        if (!state_.is_number()) return guess_verdict::not_a_number;
        if (digits_.value == 0) return guess_verdict::out_of_range;  // zero, also as -0
        if (digits_.negative) return guess_verdict::not_a_number;
        if (digits_.value > 6) return guess_verdict::out_of_range;
        return digits_.value == dice ? guess_verdict::won : guess_verdict::lost;
    }

private:
    number_state state_;
    verdict_digits digits_;
};

// Reads an entry as guess_reader does, keeping its value.
class whole_number_reader {
public:
    void take(std::string_view piece) { read_number_piece(state_, piece, digits_); }

    // The number, or nullopt when the entry read so far is none.
    std::optional<whole_number> number() const {
        if (!state_.is_number()) return std::nullopt;
        whole_number number = digits_.number;
        if (number.magnitude.empty()) number.negative = false;  // -0 is zero
        return number;
    }

private:
    number_state state_;
    value_digits digits_;
};

// Reads a whole entry (UTF-8): a whole number, or nullopt when it is none.
inline std::optional<whole_number> read_whole_number(std::string_view entry) {
    whole_number_reader reader;
    reader.take(entry);
    return reader.number();
}

// Judges a whole entry against the die (1 to 6) by the true value of the entry.
inline guess_verdict judge_guess(std::string_view entry, int dice) {
    guess_reader reader;
    reader.take(entry);
    return reader.verdict(dice);
}

}  // namespace dice_guess
