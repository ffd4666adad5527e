// The one-line report of a failure that ends the program, made in the
// fixed buffer that still works when memory has run out.
#include "console/failure.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include <sys/wait.h>
#include <unistd.h>

#include "game_texts.h"

namespace {

using namespace dice_guess::texts;

struct report {
    int status = -1;
    std::string err;
};

// Reports the failure in a child, which it ends.
report report_in_child(std::string_view what, std::initializer_list<std::string_view> reason) {
    std::FILE* err_file = std::tmpfile();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(::fileno(err_file), 2);
        dice_guess::report_failure(what, reason);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    report result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::rewind(err_file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, err_file)) > 0;) result.err.append(buffer, n);
    std::fclose(err_file);
    return result;
}

TEST(failure_report, is_one_line_cut_to_its_buffer_at_a_character_boundary) {
    constexpr std::size_t room = dice_guess::max_failure_report - 1;  // the line break follows
    const std::string start = failure_opening;
    const std::string a(room - start.size() - std::string_view("x: ").size(), 'a');  // a reason that fills it
    const std::string a_cut_short = a.substr(1) + "\xC3\xA9";  // é would be cut
    const std::string a_and_more = a + "b";
    const std::string a_head = a.substr(0, 10), a_tail = a.substr(10);
    const std::string w(2 * room, 'w');
    struct report_case {
        std::string what;
        std::initializer_list<std::string_view> reason;
        std::string line;
    };
    const report_case cases[] = {
        {"no reason", {}, start + "no reason\n"},
        {read_error, {"Is a directory"}, start + read_error + ": Is a directory\n"},
        {no_randomness, {"getentropy: ", "Operation not permitted", ", /dev/urandom: ", "Input/output error"},
         start + no_randomness + ": getentropy: Operation not permitted, /dev/urandom: Input/output error\n"},
        {"x", {a}, start + "x: " + a + "\n"},           // fills the line
        {"x", {a_and_more}, start + "x: " + a + "\n"},  // one byte too many
        {"x", {a_head, a_tail, "b", "c"}, start + "x: " + a + "\n"},  // in parts
        {"x", {a_cut_short}, start + "x: " + a.substr(1) + "\n"},
        {w, {"r"}, start + std::string(room - start.size(), 'w') + "\n"},
    };
    for (const report_case& c : cases) {
        const report run = report_in_child(c.what, c.reason);
        EXPECT_EQ(run.status, 1) << c.line;
        EXPECT_EQ(run.err, c.line);
    }
}

}  // namespace
