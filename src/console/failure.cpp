#include "console/failure.h"

#include <cstdlib>

#include "console/platform.h"
#include "text/utf8.h"

namespace dice_guess {

void report_failure(std::string_view what, std::initializer_list<std::string_view> reason) {
    // Built in place: this may be the report that memory ran out.
    char line[max_failure_report];
    constexpr std::size_t room = sizeof line - platform::line_break.size();  // the line break always fits
    std::size_t size = 0;
    const auto append = [&](std::string_view part) {
        const std::size_t n = part.size() < room - size ? part.size() : room - size;
        part.copy(line + size, n);
        size += n;
    };
    append("dice-guess: ");
    append(what);
    if (reason.size() != 0) append(": ");
    for (const std::string_view part : reason) append(part);
    size = utf8::whole_characters_end(line, size);  // a text cut short ends on a character boundary
    platform::line_break.copy(line + size, platform::line_break.size());
    (void)platform::write_error(std::string_view(line, size + platform::line_break.size()));  // nowhere to say it failed
    std::_Exit(1);
}

}  // namespace dice_guess
