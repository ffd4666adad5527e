#include "game/number_grammar.h"

#include "game/character_class.h"
#include "text/utf8.h"
#include "text/word_scan.h"

namespace dice_guess {
namespace {

// How many of the n bytes at p repeat the character of `length` bytes just
// before p. Such a run changes nothing where it is skipped (white space, a
// zero while the value is zero, any digit once the value is settled), and
// long entries are mostly one, so it is passed over a word at a time: the
// row "runs a word at a time" of bench/README.md.
std::size_t repeats_of_last(const char* p, std::size_t n, std::size_t length) {
    return word_scan::repeat_run(p, n, p - length, length);
}

// Takes a digit, of `length` bytes ending at `at`, and the repeats of it that
// change nothing; false, with the entry turned down, if it is one digit too
// many.
template <class Sink>
bool take_digit(int digit, const char* p, std::size_t n, std::size_t& at, std::size_t length, number_state& state,
                Sink& sink) {
    if (state.count == max_digits) {
        state.phase = number_phase::no_number;
        return false;
    }
    ++state.count;
    sink.digit(digit);
    state.phase = number_phase::digits;
    if ((digit == 0 && sink.is_zero()) || sink.is_settled()) {
        // No further than the digits that may still come: a digit past the
        // limit is left for the loop, which turns the entry down.
        const std::size_t room = (max_digits - state.count) * length;
        const std::size_t run = repeats_of_last(p + at, n - at < room ? n - at : room, length);
        at += run;
        state.count += run / length;
    }
    return true;
}

}  // namespace

// One character at a time: what it is (a digit, white space, a sign, an
// underscore, anything else), then what the phase makes of it.
template <class Digits>
void read_number_piece(number_state& state, std::string_view piece, Digits& digits) {
    if (state.phase == number_phase::no_number) return;
    const char* const p = piece.data();
    const std::size_t n = piece.size();
    std::size_t at = 0;
    const auto no_number = [&state] { state.phase = number_phase::no_number; };
    while (at < n) {
        const utf8::decoded c = utf8::decode(p + at, n - at);
        at += c.length;
        const number_phase phase = state.phase;
        if (const int digit = digit_value(c.code_point); digit >= 0) {
            if (phase == number_phase::trailing_space) return no_number();
            if (!take_digit(digit, p, n, at, c.length, state, digits)) return;
        } else if (is_white_space(c.code_point)) {
            if (phase == number_phase::digits) {
                state.phase = number_phase::trailing_space;
            } else if (phase != number_phase::leading_space && phase != number_phase::trailing_space) {
                return no_number();
            }
            at += repeats_of_last(p + at, n - at, c.length);
        } else if (c.code_point == U'+' || c.code_point == U'-') {
            if (phase != number_phase::leading_space) return no_number();
            if (c.code_point == U'-') digits.minus();
            state.phase = number_phase::first_digit;
        } else if (c.code_point == U'_') {
            if (phase != number_phase::digits) return no_number();
            state.phase = number_phase::digit_after_underscore;
        } else {
            return no_number();
        }
    }
}

template void read_number_piece(number_state&, std::string_view, verdict_digits&);
template void read_number_piece(number_state&, std::string_view, value_digits&);

}  // namespace dice_guess
