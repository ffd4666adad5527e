// The console over this platform's standard streams: standard_console,
// make_standard_console() and write_standard_error().
#pragma once

#if defined(_WIN32)
#include "console/windows_streams.h"
#else
#include "console/posix_streams.h"
#endif
