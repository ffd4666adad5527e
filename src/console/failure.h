// The report of a failure that ends the program.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace dice_guess {

// The most bytes of a report, its line break included: a longer one is cut,
// at the end of a whole character.
inline constexpr std::size_t max_failure_report = 1024;

// Ends the program with status 1 after the line "dice-guess: <what>: <reason>"
// (or "dice-guess: <what>" without a reason) on standard error, the reason
// given in parts that follow one another. Needs no memory, so that it works
// when none is left.
[[noreturn]] void report_failure(std::string_view what, std::initializer_list<std::string_view> reason = {});

}  // namespace dice_guess
