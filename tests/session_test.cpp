#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "game/turn.h"
#include "main_loop.h"
#include "transcript.h"

namespace dice_guess {
namespace {

// Plays the player's part from a script and keeps the transcript: each game
// line as it is, each prompt as "?" and its text, each answer as "> " and its
// text. Answers go to the game whole, or a character a piece as a long line
// would come from the console.
class scripted_console {
public:
    scripted_console(std::deque<std::string> answers, bool in_pieces)
        : answers_(std::move(answers)), in_pieces_(in_pieces) {}

    template <line_sink Sink>
    bool ask_line(std::string_view prompt, Sink& sink) {
        transcript.push_back(std::string("?").append(prompt));
        if (answers_.empty()) return false;
        const std::string answer = answers_.front();
        answers_.pop_front();
        transcript.push_back("> " + answer);
        if (!in_pieces_) {
            sink.take(answer);
            return true;
        }
        // Each piece followed in memory by other bytes, as in the console's
        // buffer, which a reader must not take for part of it.
        const std::string followed = answer + "\n?";
        for (std::size_t from = 0; from < answer.size();) {
            std::size_t to = from + 1;
            while (to < answer.size() && (static_cast<unsigned char>(answer[to]) & 0xC0) == 0x80) ++to;
            sink.take(std::string_view(followed).substr(from, to - from));
            from = to;
        }
        sink.take("");
        return true;
    }

    void say_line(std::string_view text) { transcript.emplace_back(text); }

    std::vector<std::string> transcript;

private:
    std::deque<std::string> answers_;
    bool in_pieces_;
};

class fixed_die {
public:
    explicit fixed_die(std::deque<int> values) : values_(std::move(values)) {}
    int roll_die() {
        const int value = values_.front();
        values_.pop_front();
        return value;
    }

private:
    std::deque<int> values_;
};

// The transcript of a session, the same whether answers come whole or in
// pieces.
std::vector<std::string> play(std::deque<std::string> answers, std::deque<int> dice) {
    scripted_console whole(answers, false);
    fixed_die source(dice);
    run_app(whole, source);
    scripted_console in_pieces(std::move(answers), true);
    fixed_die same_source(std::move(dice));
    run_app(in_pieces, same_source);
    EXPECT_EQ(in_pieces.transcript, whole.transcript) << "answers in pieces";
    return whole.transcript;
}

using namespace texts;

// The prompts as the transcript has them; the guess prompt's line break is
// the game's to write.
const std::string guess_asked = "?" + guess_prompt + "\n";
const std::string replay_asked = "?" + replay_prompt;

std::vector<std::string> turn(const std::string& entry, int dice, const std::string& verdict) {
    return {turn_heading, guess_asked, "> " + entry, separator, transcript::reveal(dice), verdict};
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST(session, plays_a_turn_per_yes_and_ends_at_no) {
    EXPECT_EQ(play({"4", "Yes", "3", "no"}, {2, 3}),
              concat({{opening}, turn("4", 2, lost), {replay_asked, "> Yes"}, {reopening}, turn("3", 3, won),
                      {replay_asked, "> no"}, {ending}}));
}

TEST(session, writes_the_verdict_of_every_kind_of_entry) {
    EXPECT_EQ(play({"abc", "yes", "7", "yes", "-3", "no"}, {3, 3, 3}),
              concat({{opening}, turn("abc", 3, not_a_number), {replay_asked, "> yes"}, {reopening},
                      turn("7", 3, out_of_range), {replay_asked, "> yes"}, {reopening}, turn("-3", 3, not_a_number),
                      {replay_asked, "> no"}, {ending}}));
}

TEST(session, takes_yes_and_no_in_any_letter_case) {
    for (const char* yes : {"yes", "YES", "Yes", "yEs", "yeS"}) {
        for (const char* no : {"no", "NO", "No", "nO"}) {
            EXPECT_EQ(play({"1", yes, "2", no}, {1, 2}),
                      concat({{opening}, turn("1", 1, won), {replay_asked, "> " + std::string(yes)}, {reopening},
                              turn("2", 2, won), {replay_asked, "> " + std::string(no)}, {ending}}));
        }
    }
}

TEST(session, answers_each_invalid_response_and_asks_again) {
    const std::vector<std::string> answers = {" yes", "yes ", "y", "n", "", "noo", "yes\t", "\xC5\xB8" "es",
                                              "ye\xC5\xBF", "\xEF\xBD\x8E\xEF\xBD\x8F", std::string("no\0", 3), std::string("yes\0!", 5), "yess",
                                              "nono", std::string(5000, 'y'),
                                              // Bytes that bits besides the case bit would make "yes" and "no".
                                              "9%3", "\x0E\x0F", "YES\x80"};
    std::deque<std::string> script = {"5"};
    std::vector<std::string> expected = concat({{opening}, turn("5", 6, lost)});
    for (const auto& answer : answers) {
        script.push_back(answer);
        expected.insert(expected.end(), {replay_asked, "> " + answer, invalid_response});
    }
    script.push_back("NO");
    expected.insert(expected.end(), {replay_asked, "> NO", ending});
    EXPECT_EQ(play(script, {6}), expected);
}

TEST(session, ends_quietly_when_input_ends_at_either_prompt) {
    EXPECT_EQ(play({}, {4}), (std::vector<std::string>{opening, turn_heading, guess_asked}));
    EXPECT_EQ(play({"4"}, {4}), concat({{opening}, turn("4", 4, won), {replay_asked}}));
    EXPECT_EQ(play({"4", "yes"}, {4, 1}),
              concat({{opening}, turn("4", 4, won), {replay_asked, "> yes"}, {reopening, turn_heading, guess_asked}}));
}

}  // namespace
}  // namespace dice_guess
