// The player's console: every line the game writes and every line it reads
// goes through ask_line and say_line.
#pragma once

#include <concepts>
#include <string_view>

namespace dice_guess {

// Whatever takes a line as it arrives: take(piece) for each piece of the line
// in order, its bytes as typed, each piece ending on a character boundary.
template <class T>
concept line_sink = requires(T& sink, std::string_view piece) { sink.take(piece); };

// A sink that the console concept is checked with.
struct any_line_sink {
    void take(std::string_view) {}
};

// ask_line shows the prompt as given and hands the player's next line, without
// its line end, to the sink, piece by piece; false, with nothing handed, once
// input has ended. A line break in a prompt comes only at its end. say_line
// writes the text and a line break.
//
// The game plays on the standard console; the tests play it on a scripted
// one.
template <class T>
concept console = requires(T& io, std::string_view text, any_line_sink& sink) {
    { io.ask_line(text, sink) } -> std::same_as<bool>;
    io.say_line(text);
};

}  // namespace dice_guess
