// The player's console: every line the game writes and every line it reads
// goes through ask_line and say_line.
#pragma once

#include <optional>
#include <stdexcept>
#include <string_view>

namespace dice_guess {

class console {
public:
    virtual ~console() = default;

    // Shows the prompt as given and returns the player's next line: UTF-8,
    // without its line end, valid until the next call. nullopt once input has
    // ended.
    virtual std::optional<std::string_view> ask_line(std::string_view prompt) = 0;

    // Writes the text and a line break.
    virtual void say_line(std::string_view text) = 0;
};

// Standard input or output failed (not the end of input, which is an answer).
class console_failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace dice_guess
