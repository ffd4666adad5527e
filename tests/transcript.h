// What a scripted game must write, whichever platform plays it: built from
// the guesses and from the dice that the game revealed.
#pragma once

#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "game_texts.h"

namespace dice_guess::transcript {

struct guess {
    std::string entry;
    int value;  // what the entry reads as
};

// Guesses of every value, padded, and in another script.
inline const std::vector<guess> sample_guesses = {
    {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"6", 6}, {" +6\t", 6}, {"\xD9\xA3", 3}};

// The line that reveals a die of the value given.
inline std::string reveal(int dice) {
    std::string line = texts::reveal;
    return line.replace(line.find("{dice}"), 6, 1, static_cast<char>('0' + dice));
}

// Text that a regular expression matches as it stands.
inline std::string literally(std::string_view text) {
    std::string pattern;
    for (const char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// The line that reveals the die; its value is the first submatch.
inline std::regex reveal_pattern() {
    const std::size_t dice_at = texts::reveal.find("{dice}");
    return std::regex(literally(texts::reveal.substr(0, dice_at))
                          .append("([1-6])")
                          .append(literally(texts::reveal.substr(dice_at + 6))));
}
inline const std::regex reveal_line = reveal_pattern();

// The start of the report of a failure: the opening and what failed.
inline std::string failure(std::string_view what) { return std::string(texts::failure_opening).append(what); }

// The input that plays the guesses, "yes" after each but the last and "No"
// after that: lines end in LF, the last two in CR LF.
inline std::string input_for(const std::vector<guess>& guesses) {
    std::string input;
    for (std::size_t i = 0; i + 1 < guesses.size(); ++i) input += guesses[i].entry + "\nyes\n";
    return input + guesses.back().entry + "\r\nNo\r\n";
}

// The lines that the game must write for the guesses (each prompt shares its
// line with what follows it, as no answer is echoed), with the dice taken
// from the reveal lines of `lines`; fewer lines where those run short.
inline std::vector<std::string> expected_lines(const std::vector<std::string>& lines, const std::vector<guess>& guesses) {
    std::vector<std::string> expected = {texts::opening};
    for (std::size_t i = 0; i < guesses.size(); ++i) {
        if (i != 0) expected.push_back(texts::replay_prompt + texts::reopening);
        const std::size_t reveal_at = expected.size() + 3;
        std::smatch die;
        if (lines.size() <= reveal_at || !std::regex_match(lines[reveal_at], die, reveal_line)) return expected;
        const bool won = die[1].str()[0] - '0' == guesses[i].value;
        expected.insert(expected.end(), {texts::turn_heading, texts::guess_prompt, texts::separator, die[0].str(),
                                         won ? texts::won : texts::lost});
    }
    expected.push_back(texts::replay_prompt + texts::ending);
    return expected;
}

// The dice revealed in a transcript, one digit each.
inline std::string dice_in(const std::string& out) {
    std::string dice;
    for (std::sregex_iterator it(out.begin(), out.end(), reveal_line), end; it != end; ++it) dice += (*it)[1].str();
    return dice;
}

}  // namespace dice_guess::transcript
