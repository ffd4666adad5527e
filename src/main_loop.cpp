#include "main_loop.h"

#include <optional>
#include <string_view>

#include "console/fd_console.h"

namespace dice_guess {
namespace {

// Only Y, E, S, N and O lower-case to y, e, s, n and o, so folding ASCII
// letters is the whole of the Unicode lower-case comparison for these answers.
bool equals_lower_case(std::string_view response, std::string_view lower) {
    if (response.size() != lower.size()) return false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        char c = response[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

}  // namespace

void run_app(console& io, die& source) {
    io.say_line("Running application...");
    if (play_turn(io, source) == turn_end::input_ended) return;
    for (;;) {
        const std::optional<std::string_view> response = io.ask_line("Do you want to run the app again? (yes/no) ");
        if (!response) return;
        if (equals_lower_case(*response, "no")) {
            io.say_line("Exiting the application.");
            return;
        }
        if (equals_lower_case(*response, "yes")) {
            io.say_line("Running application again...");
            if (play_turn(io, source) == turn_end::input_ended) return;
        } else {
            io.say_line("Invalid response. Please enter 'yes' or 'no'.");
        }
    }
}

void run_app() {
    fd_console io(0, 1, 2);
    random_die source;
    run_app(io, source);
    io.flush();
}

}  // namespace dice_guess
