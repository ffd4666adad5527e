#include <cstddef>
#include <cstdlib>
#include <string_view>

#include "console/standard_console.h"

namespace dice_guess {

void report_failure(std::string_view what, std::string_view reason) {
    // Built in place: this may be the report that memory ran out.
    char line[512];
    std::size_t size = 0;
    const auto append = [&](std::string_view part) {
        const std::size_t n = part.size() < sizeof line - size ? part.size() : sizeof line - size;
        part.copy(line + size, n);
        size += n;
    };
    append("dice-guess: ");
    append(what);
    if (!reason.empty()) {
        append(": ");
        append(reason);
    }
    // The line break always fits: the text gives way to it.
    if (size > sizeof line - standard_line_break.size()) size = sizeof line - standard_line_break.size();
    append(standard_line_break);
    write_standard_error(std::string_view(line, size));
    std::_Exit(1);
}

}  // namespace dice_guess
