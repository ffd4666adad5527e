// The console over this platform's standard streams.
#pragma once

#include <string_view>

#include "console/failure.h"
#include "console/stream_console.h"

#if defined(_WIN32)
#include "console/windows_streams.h"
namespace dice_guess {
using platform_streams = windows_streams;
}
#else
#include "console/posix_streams.h"
namespace dice_guess {
using platform_streams = posix_streams;
}
#endif

namespace dice_guess {

using standard_console = stream_console<platform_streams>;
inline constexpr std::string_view standard_line_break = platform_streams::line_break;

}  // namespace dice_guess
