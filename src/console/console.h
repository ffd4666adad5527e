// The player's console: every line the game writes and every line it reads
// goes through ask_line and say_line.
#pragma once

#include <concepts>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace dice_guess {

// ask_line shows the prompt as given and returns the player's next line:
// UTF-8, without its line end, valid until the next call; nullopt once input
// has ended. say_line writes the text and a line break.
//
// The game is written against this concept rather than a base class, so that
// on the standard streams every call is inlined: a scripted run plays a turn
// in a few hundred instructions.
template <class T>
concept console = requires(T& io, std::string_view text) {
    { io.ask_line(text) } -> std::same_as<std::optional<std::string_view>>;
    io.say_line(text);
};

// Standard input or output failed (not the end of input, which is an answer).
class console_failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace dice_guess
