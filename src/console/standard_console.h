// The console over this platform's standard streams, and the report of a
// failure that ends the program.
#pragma once

#include <string_view>

#include "console/stream_console.h"

#if defined(_WIN32)
#include "console/windows_streams.h"
#else
#include "console/posix_streams.h"
#endif

namespace dice_guess {

#if defined(_WIN32)
using platform_streams = windows_streams;
#else
using platform_streams = posix_streams;
#endif

using standard_console = stream_console<platform_streams>;
inline constexpr std::string_view standard_line_break = platform_streams::line_break;

// Writes the bytes to standard error as they are, allocating nothing; there
// is nowhere to say that it failed.
void write_standard_error(std::string_view bytes);

// Ends the program with status 1 after the line "dice-guess: <what>: <reason>"
// (or "dice-guess: <what>" without a reason) on standard error. Needs no
// memory, so that it works when none is left.
[[noreturn]] void report_failure(std::string_view what, std::string_view reason = {});

}  // namespace dice_guess
