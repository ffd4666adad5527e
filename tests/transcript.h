// What a scripted game must write, whichever platform plays it: built from
// the guesses and from the dice that the game revealed.
#pragma once

#include <regex>
#include <string>
#include <vector>

namespace dice_guess::transcript {

struct guess {
    std::string entry;
    int value;  // what the entry reads as
};

// Guesses of every value, padded, and in another script.
inline const std::vector<guess> sample_guesses = {
    {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"6", 6}, {" +6\t", 6}, {"\xD9\xA3", 3}};

inline const std::string replay_prompt = "Do you want to run the app again? (yes/no) ";

// The line that reveals the die; its value is the first submatch.
inline const std::regex reveal_line("The Dice is ([1-6]) ");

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
    std::vector<std::string> expected = {"Running application..."};
    for (std::size_t i = 0; i < guesses.size(); ++i) {
        if (i != 0) expected.push_back(replay_prompt + "Running application again...");
        const std::size_t reveal_at = expected.size() + 3;
        std::smatch die;
        if (lines.size() <= reveal_at || !std::regex_match(lines[reveal_at], die, reveal_line)) return expected;
        const bool won = die[1].str()[0] - '0' == guesses[i].value;
        expected.insert(expected.end(), {"Guess the Roll Dice! ", "Enter a number between 1 & 6 ", "--------------------",
                                         die[0].str(), won ? "You Won!" : "You Lost!"});
    }
    expected.push_back(replay_prompt + "Exiting the application.");
    return expected;
}

// The dice revealed in a transcript, one digit each.
inline std::string dice_in(const std::string& out) {
    std::string dice;
    for (std::sregex_iterator it(out.begin(), out.end(), reveal_line), end; it != end; ++it) dice += (*it)[1].str();
    return dice;
}

}  // namespace dice_guess::transcript
