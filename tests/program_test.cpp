// Runs the built game as a process: over pipes and files, on a
// pseudo-terminal, and with standard output that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "transcript.h"

namespace {

enum class output_to { file, dev_full, closed, broken_pipe, broken_pipe_signalled };

struct outcome {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
    long peak_kib = 0;  // the game's peak resident memory (getrusage of the child)
};

std::string slurp(std::FILE* f) {
    std::string text;
    std::rewind(f);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
    return text;
}

std::FILE* file_holding(const std::string& bytes) {
    std::FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fflush(f);
    std::rewind(f);
    return f;
}

// Waits for the child; its exit status, or 128 + the signal that ended it.
// Also its peak resident memory and the processor time it used, if asked.
// wait4 is in no standard, but every POSIX system has it from BSD: POSIX's
// getrusage gives only the sum and peak over every child waited for.
int status_of(pid_t pid, long* peak_kib = nullptr, long* cpu_ms = nullptr) {
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
#ifdef __APPLE__
    usage.ru_maxrss /= 1024;  // counted in bytes there, in KiB elsewhere
#endif
    if (peak_kib != nullptr) *peak_kib = usage.ru_maxrss;
    if (cpu_ms != nullptr) {
        *cpu_ms = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
                  (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The game's command line. The tests of a cross build run under an emulator
// (DICE_GUESS_EMULATOR, its command), which must start the game as well.
const char* const game_command[] = {DICE_GUESS_EMULATOR DICE_GUESS_EXECUTABLE, "--help", "-x", nullptr};
const bool emulated = std::strcmp(game_command[0], DICE_GUESS_EXECUTABLE) != 0;

[[noreturn]] void exec_game() {
    ::execv(game_command[0], const_cast<char* const*>(game_command));
    ::_exit(127);
}

// Why no library can be preloaded into the game, if none can; the tests that
// make its calls fail or count them through one are then left out. The
// build makes that library only where the C library exports glibc's names.
const char* const no_preloading =
    DICE_GUESS_SANITIZED ? "the sanitizers' runtime must come before any preloaded library"
    : DICE_GUESS_STATIC  ? "the game is linked statically and loads no library, so none can be preloaded into it"
    : FAILING_CALLS[0] == 0
        ? "no library that fails calls is built here: it needs the inner names that glibc exports "
          "(__libc_malloc, __poll, __write...), which this C library lacks"
        : nullptr;

// True where a library can be preloaded into the game; else says that `what`
// is left out, and why.
bool can_preload(const char* what) {
    if (no_preloading == nullptr) return true;
    std::cout << "left out, " << what << ": " << no_preloading << '\n';
    return false;
}

// True where there is a device that every write fails on for want of space
// (/dev/full: Linux and FreeBSD have it, macOS and OpenBSD do not); else
// says that `what` is left out, and why.
bool has_full_device(const char* what) {
    const int fd = ::open("/dev/full", O_WRONLY);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    std::cout << "left out, " << what << ": no /dev/full to write to (" << std::strerror(errno) << ")\n";
    return false;
}

// While it lives, the games started load the library that fails chosen
// calls (failing_calls.cpp), with the settings given; its end takes library
// and settings away, however the test leaves. Under qemu-user the library
// must go to the game and not to the emulator.
class failing_calls {
public:
    failing_calls() { ::setenv(variable(), (std::string(emulated ? "LD_PRELOAD=" : "") + FAILING_CALLS).c_str(), 1); }
    failing_calls(const failing_calls&) = delete;
    failing_calls& operator=(const failing_calls&) = delete;
    ~failing_calls() {
        ::unsetenv(variable());
        for (const char* name : settings) ::unsetenv(name);
    }

    void set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

private:
    static const char* variable() { return emulated ? "QEMU_SET_ENV" : "LD_PRELOAD"; }
    static constexpr const char* settings[] = {"DICE_GUESS_FAIL_FROM", "DICE_GUESS_COUNT_FD", "DICE_GUESS_FAIL_POLL",
                                               "DICE_GUESS_POLL_COUNT_FD", "DICE_GUESS_FAIL_ERROR_WRITE"};
};

// Runs the game with the file `in` on standard input (or a directory when
// input_is_directory) and captures standard error and, for output_to::file,
// standard output. Closes `in`.
outcome run_game_on(std::FILE* in, output_to out = output_to::file, bool input_is_directory = false,
                    [[maybe_unused]] rlim_t address_space = RLIM_INFINITY) {
    std::FILE* out_file = std::tmpfile();
    std::FILE* err_file = std::tmpfile();
    int pipe_ends[2] = {-1, -1};
    if (out == output_to::broken_pipe || out == output_to::broken_pipe_signalled) {
        EXPECT_EQ(::pipe(pipe_ends), 0);
        ::close(pipe_ends[0]);  // nobody will read
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in_fd = input_is_directory ? ::open("/", O_RDONLY | O_DIRECTORY) : ::fileno(in);
        ::dup2(in_fd, 0);
        ::dup2(::fileno(err_file), 2);
        switch (out) {
            case output_to::file: ::dup2(::fileno(out_file), 1); break;
            case output_to::dev_full: ::dup2(::open("/dev/full", O_WRONLY), 1); break;
            case output_to::closed: ::close(1); break;
            case output_to::broken_pipe:
                ::signal(SIGPIPE, SIG_IGN);  // kept across exec
                ::dup2(pipe_ends[1], 1);
                break;
            case output_to::broken_pipe_signalled:
                ::signal(SIGPIPE, SIG_DFL);
                ::dup2(pipe_ends[1], 1);
                break;
        }
#ifdef RLIMIT_AS  // OpenBSD has no limit of address space
        const rlimit limit = {address_space, address_space};
        ::setrlimit(RLIMIT_AS, &limit);
#endif
        exec_game();
    }
    if (pipe_ends[1] >= 0) ::close(pipe_ends[1]);
    outcome result;
    result.status = status_of(pid, &result.peak_kib);
    std::fclose(in);
    result.out = slurp(out_file);
    result.err = slurp(err_file);
    return result;
}

outcome run_game(const std::string& input, output_to out = output_to::file, bool input_is_directory = false,
                 rlim_t address_space = RLIM_INFINITY) {
    return run_game_on(file_holding(input), out, input_is_directory, address_space);
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

using namespace dice_guess::texts;
using dice_guess::transcript::failure;

// The opening of a game, up to its first question.
const std::string opening_lines = opening + "\n" + turn_heading + "\n" + guess_prompt + "\n";

TEST(program_over_pipes, writes_the_exact_transcript_and_judges_by_the_revealed_die) {
    using namespace dice_guess::transcript;
    const outcome run = run_game(input_for(sample_guesses));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = split_lines(run.out);
    EXPECT_EQ(lines, expected_lines(lines, sample_guesses));
}

TEST(program_over_pipes, rolls_differently_from_run_to_run) {
    std::string input;
    for (int i = 0; i < 30; ++i) input += "1\nyes\n";
    const std::string first = dice_guess::transcript::dice_in(run_game(input).out);
    EXPECT_EQ(first.size(), 30u);
    EXPECT_NE(first, dice_guess::transcript::dice_in(run_game(input).out));
}

TEST(program_over_pipes, ends_with_status_zero_when_input_ends_at_either_prompt) {
    const outcome at_guess = run_game("");
    EXPECT_EQ(at_guess.status, 0);
    EXPECT_EQ(at_guess.out, opening_lines);

    const outcome at_replay = run_game("9\nyes\n");
    EXPECT_EQ(at_replay.status, 0);
    const std::string tail = out_of_range + "\n" + replay_prompt + reopening + "\n" +
                             opening_lines.substr(opening_lines.find('\n') + 1);
    ASSERT_GE(at_replay.out.size(), tail.size());
    EXPECT_EQ(at_replay.out.substr(at_replay.out.size() - tail.size()), tail);

    const outcome cut_short = run_game("x\nno");
    EXPECT_EQ(cut_short.status, 0);
    EXPECT_EQ(split_lines(cut_short.out).back(), replay_prompt + ending);
}

struct failing_output_case {
    output_to out;
    std::string message;
};

TEST(program_over_pipes, fails_with_status_one_when_output_cannot_be_written) {
    const failing_output_case cases[] = {
        {output_to::dev_full, failure(write_error) + ": No space left on device\n"},
        {output_to::closed, failure(write_error) + ": Bad file descriptor\n"},
        {output_to::broken_pipe, failure(write_error) + ": Broken pipe\n"},
    };
    for (const auto& c : cases) {
        if (c.out == output_to::dev_full && !has_full_device("output to a full device")) continue;
        for (const char* input : {"3\nno\n", ""}) {  // the last flush before exit is checked too
            const outcome run = run_game(input, c.out);
            EXPECT_EQ(run.status, 1) << c.message;
            EXPECT_EQ(run.err, c.message);
        }
    }
}

// A file of `blocks` copies of `block`, then `tail`, written a block at a
// time: the test itself stays small, as the game's figure counts what the
// test held when it forked.
std::FILE* file_of_blocks(const std::string& block, std::size_t blocks, const std::string& tail) {
    std::FILE* in = std::tmpfile();
    for (std::size_t i = 0; i < blocks; ++i) std::fwrite(block.data(), 1, block.size(), in);
    std::fwrite(tail.data(), 1, tail.size(), in);
    std::fflush(in);
    std::rewind(in);
    return in;
}

// A line is judged as it arrives: however long, it costs the game no more
// memory than a short one. (A sanitized build's shadow memory swamps the
// figure, so there only the verdict is checked; under an emulator, its own
// memory comes on top, as a session that ends at once shows.)
TEST(program_over_pipes, judges_a_huge_line_in_constant_memory) {
    constexpr std::size_t block = 64 * 1024;
    constexpr std::size_t blocks = 1024;  // 64 MiB
    const std::string padding(block, ' ');
    const struct {
        const char* name;
        std::string block;
        std::string tail;
        const std::string* verdict;
    } cases[] = {
        {"64 MiB of spaces around 3", padding, "3" + padding + "\nno\n", nullptr},
        {"64 MiB of 0xFF", std::string(block, '\xFF'), "\nno\n", &not_a_number},
    };
#if !DICE_GUESS_SANITIZED
    const long emulator_kib = emulated ? run_game("").peak_kib : 0;
#endif
    for (const auto& c : cases) {
        const outcome result = run_game_on(file_of_blocks(c.block, blocks, c.tail));
        EXPECT_EQ(result.status, 0) << c.name;
        const std::vector<std::string> lines = split_lines(result.out);
        ASSERT_EQ(lines.size(), 7u) << c.name;
        std::smatch die;
        ASSERT_TRUE(std::regex_match(lines[4], die, dice_guess::transcript::reveal_line)) << c.name;
        const std::string& expected = c.verdict ? *c.verdict : die[1] == "3" ? won : lost;
        EXPECT_EQ(lines[5], expected) << c.name;
        EXPECT_EQ(lines[6], replay_prompt + ending) << c.name;
#if !DICE_GUESS_SANITIZED
        EXPECT_LT(result.peak_kib, emulator_kib + 8 * 1024) << c.name;
#endif
    }
}

// Whoever starts the game may hand it a descriptor in non-blocking mode; the
// game waits on it as on any other, without spinning: one wait for each
// answer that comes late, at most, counted where the library that counts
// calls can be loaded.
TEST(program_over_pipes, waits_for_late_answers_on_non_blocking_input) {
    int answers[2];
    ASSERT_EQ(::pipe(answers), 0);
    ASSERT_EQ(::fcntl(answers[0], F_SETFL, O_NONBLOCK), 0);
    int count_pipe[2];
    ASSERT_EQ(::pipe(count_pipe), 0);
    std::optional<failing_calls> counting;
    if (can_preload("the count of waits")) {
        counting.emplace().set("DICE_GUESS_POLL_COUNT_FD", std::to_string(count_pipe[1]));
    }
    std::FILE* out_file = std::tmpfile();
    std::FILE* err_file = std::tmpfile();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(answers[0], 0);
        ::dup2(::fileno(out_file), 1);
        ::dup2(::fileno(err_file), 2);
        ::close(answers[1]);
        ::close(count_pipe[0]);
        exec_game();
    }
    ::close(answers[0]);
    ::close(count_pipe[1]);
    const auto old_handler = ::signal(SIGPIPE, SIG_IGN);  // should the game be gone, the test goes on
    for (const char* answer : {"3\n", "no\n"}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the game has long been waiting
        EXPECT_EQ(::write(answers[1], answer, std::strlen(answer)), static_cast<ssize_t>(std::strlen(answer)));
    }
    ::signal(SIGPIPE, old_handler);
    ::close(answers[1]);
    long cpu_ms = 0;
    EXPECT_EQ(status_of(pid, nullptr, &cpu_ms), 0);
    EXPECT_LT(cpu_ms, 500) << "the game spun through a second of waiting";
    if (counting) {
        char digits[24] = {};
        ASSERT_GT(::read(count_pipe[0], digits, sizeof digits - 1), 0) << "the counting library was not loaded";
        EXPECT_LE(std::atoi(digits), 2) << "waits for two answers";
    }
    ::close(count_pipe[0]);
    EXPECT_EQ(slurp(err_file), "");
    EXPECT_EQ(split_lines(slurp(out_file)).back(), replay_prompt + ending);
}

TEST(program_over_pipes, waits_for_a_slow_reader_on_non_blocking_output) {
    constexpr int turns = 20000;
    std::string input;
    for (int i = 1; i < turns; ++i) input += "1\nyes\n";
    input += "1\nno\n";
    std::FILE* in = file_holding(input);
    int transcript[2];
    ASSERT_EQ(::pipe(transcript), 0);
    ASSERT_EQ(::fcntl(transcript[1], F_SETFL, O_NONBLOCK), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(::fileno(in), 0);
        ::dup2(transcript[1], 1);
        ::close(transcript[0]);
        exec_game();
    }
    ::close(transcript[1]);
    std::string out;
    char buffer[16 * 1024];
    for (ssize_t n; (n = ::read(transcript[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        ASSERT_GT(n, 0);
        out.append(buffer, static_cast<std::size_t>(n));
        std::this_thread::sleep_for(std::chrono::microseconds(200));  // the game writes far faster than this
    }
    ::close(transcript[0]);
    std::fclose(in);
    EXPECT_EQ(status_of(pid), 0);
    const std::vector<std::string> lines = split_lines(out);
    const std::string reveal_start = reveal.substr(0, reveal.find("{dice}"));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(reveal_start); }),
              turns);
    EXPECT_EQ(lines.back(), replay_prompt + ending);
}

// When waiting on a non-blocking descriptor fails, as poll does where the
// kernel has no memory left for it, the game ends with the reason, on
// standard input as on standard output: it neither spins on the descriptor
// nor goes on as though it were ready.
TEST(program_over_pipes, reports_a_failed_wait_on_a_non_blocking_descriptor) {
    if (no_preloading != nullptr) GTEST_SKIP() << no_preloading;
    failing_calls failing;
    failing.set("DICE_GUESS_FAIL_POLL", "1");
    std::string turns;
    for (int i = 0; i < 20000; ++i) turns += "1\nyes\n";
    for (const bool waits_to_read : {true, false}) {
        int ends[2];  // the game's input or output, never written or read by this side
        ASSERT_EQ(::pipe(ends), 0);
        const int game_end = waits_to_read ? ends[0] : ends[1];
        ASSERT_EQ(::fcntl(game_end, F_SETFL, O_NONBLOCK), 0);
        std::FILE* in = file_holding(turns);
        std::FILE* out_file = std::tmpfile();
        std::FILE* err_file = std::tmpfile();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(waits_to_read ? game_end : ::fileno(in), 0);
            ::dup2(waits_to_read ? ::fileno(out_file) : game_end, 1);
            ::dup2(::fileno(err_file), 2);
            ::alarm(20);  // a game that spins is ended by SIGALRM
            exec_game();
        }
        EXPECT_EQ(status_of(pid), 1) << (waits_to_read ? "input" : "output");
        EXPECT_EQ(slurp(err_file), failure(waits_to_read ? read_error : write_error) + ": Cannot allocate memory\n");
        ::close(ends[0]);
        ::close(ends[1]);
        std::fclose(in);
        std::fclose(out_file);
    }
}

// Lines and prompts pile up in the output buffer while the game answers a
// script from input it has read already: each that meets a full buffer must
// still come out, in its place. Twenty thousand turns of 3, each answered
// with maybe and then yes, write megabytes between reads of input, so the
// buffer fills at every point of a turn.
TEST(program_over_pipes, writes_every_line_and_prompt_when_the_output_buffer_fills) {
    constexpr int turns = 20000;
    std::string input = "3\n";
    for (int i = 0; i < turns; ++i) input += "yes\n3\nmaybe\n";
    const outcome run = run_game(input + "no\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::string dice = dice_guess::transcript::dice_in(run.out);
    ASSERT_EQ(dice.size(), static_cast<std::size_t>(turns + 1));
    const auto turn = [](char die) {
        return turn_heading + "\n" + guess_prompt + "\n" + separator + "\n" + dice_guess::transcript::reveal(die - '0') +
               "\n" + (die == '3' ? won : lost) + "\n";
    };
    std::string expected = opening + "\n" + turn(dice[0]);
    for (int i = 1; i <= turns; ++i) {
        expected += replay_prompt + reopening + "\n" + turn(dice[i]) + replay_prompt + invalid_response + "\n";
    }
    expected += replay_prompt + ending + "\n";
    EXPECT_TRUE(run.out == expected) << "the transcript differs first at byte "
                                     << std::mismatch(run.out.begin(), run.out.end(), expected.begin(), expected.end()).first -
                                            run.out.begin();
}

// Whether a run of "3\nno\n" played to the end, as the game must when
// memory is short: it allocates nothing once it runs. Never by a signal.
::testing::AssertionResult played_to_the_end(const outcome& run) {
    if (run.status == 0 && run.err.empty() && run.out.ends_with(replay_prompt + ending + "\n")) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "status " << run.status << ", standard error \"" << run.err << '"';
}

// Every allocation from the k-th on fails, for every k of a normal run and
// one past it: the C++ runtime's own, made before the game starts, among
// them.
TEST(program_over_pipes, plays_whichever_allocation_fails_first) {
#if DICE_GUESS_SANITIZED
    GTEST_SKIP() << "the sanitizers' allocator stands in the place of the one that fails";
#endif
    if (no_preloading != nullptr) GTEST_SKIP() << no_preloading;
    int count_pipe[2];
    ASSERT_EQ(::pipe(count_pipe), 0);
    failing_calls failing;
    failing.set("DICE_GUESS_COUNT_FD", std::to_string(count_pipe[1]));
    const outcome normal = run_game("3\nno\n");
    ::unsetenv("DICE_GUESS_COUNT_FD");
    ::close(count_pipe[1]);
    char digits[24] = {};
    ASSERT_GT(::read(count_pipe[0], digits, sizeof digits - 1), 0) << "the shim was not loaded";
    ::close(count_pipe[0]);
    const int allocations = std::atoi(digits);
    EXPECT_EQ(normal.status, 0);
    for (int k = 1; k <= allocations + 1; ++k) {
        failing.set("DICE_GUESS_FAIL_FROM", std::to_string(k));
        EXPECT_TRUE(played_to_the_end(run_game("3\nno\n"))) << "allocations fail from the " << k << "th on";
    }
}

// Under every limit of address space, in steps of 8 KiB, from where the game
// cannot even be loaded to where it plays. At the lowest limits the kernel
// cannot map the program and ends it by SIGSEGV before it runs; higher up,
// the dynamic loader cannot map the C library or its thread data and gives
// up with status 127 and a message of its own; above that the game runs, and
// must then play or say that memory ran out. A static game's C library
// starts itself: it gives up on its thread data as the loader does, and a
// little higher, out of memory for its own tables, ends by SIGSEGV before
// the game runs.
TEST(program_over_pipes, plays_under_every_address_space_limit_it_loads_in) {
#if DICE_GUESS_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve address space by the terabyte";
#endif
    if (emulated) GTEST_SKIP() << "the limit would fall on the emulator, which maps far more than the game";
#ifndef RLIMIT_AS
    GTEST_SKIP() << "this system sets no limit of address space (no RLIMIT_AS)";
#endif
    bool mapped = false;
    bool played = false;
    for (rlim_t limit = 512 * 1024; limit <= 64 * 1024 * 1024 && !played; limit += 8 * 1024) {
        const outcome run = run_game("3\nno\n", output_to::file, false, limit);
        const bool unmapped = run.status == 128 + SIGSEGV && run.out.empty() && run.err.empty();
        if (unmapped && (!mapped || DICE_GUESS_STATIC)) continue;
        mapped = true;
        const bool unloaded = run.status == 127 && run.out.empty() &&
                              (run.err.find("error while loading shared libraries") != std::string::npos ||
                               run.err.find("cannot allocate TLS") != std::string::npos ||
                               run.err == "Fatal glibc error: Cannot allocate TLS block\n");
        if (unloaded) continue;
        EXPECT_TRUE(played_to_the_end(run)) << "limit " << limit / 1024 << " KiB";
        played = run.status == 0;
    }
    EXPECT_TRUE(played);
}

// With SIGPIPE as it comes, the game ends by that signal, as every program
// in a pipeline does.
TEST(program_over_pipes, ends_by_sigpipe_when_the_reader_goes_and_the_signal_is_not_ignored) {
    const outcome run = run_game("3\nno\n", output_to::broken_pipe_signalled);
    EXPECT_EQ(run.status, 128 + SIGPIPE);
    EXPECT_EQ(run.err, "");
}

TEST(program_over_pipes, fails_with_status_one_when_input_cannot_be_read) {
    const outcome run = run_game("", output_to::file, true);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, failure(read_error) + ": Is a directory\n");
    EXPECT_EQ(run.out, opening_lines);
}

// What a player types once the game shows the text `after`.
struct keystrokes {
    std::string after;  // CR LF as LF
    std::string typed;
};

std::string lf_line_ends(std::string text) {
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    return text;
}

// Appends what the game shows next on `from` (a terminal or a pipe), waiting
// up to 10 s for it; false once the game has closed it, or has gone quiet and
// been killed.
bool read_shown(int from, pid_t pid, std::string& shown) {
    pollfd ready = {from, POLLIN, 0};
    if (::poll(&ready, 1, 10000) <= 0) {
        ADD_FAILURE() << "the game went quiet for 10 s";
        ::kill(pid, SIGKILL);
        return false;
    }
    char buffer[4096];
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n <= 0) return false;  // EIO once the game has closed a terminal, 0 a pipe
    shown.append(buffer, static_cast<std::size_t>(n));
    return true;
}

// Types each step's keys on `to` once the game has shown its `after` on
// `from` (after where the last step's was found), until the game closes
// `from`; what it showed, CR LF made LF.
std::string play_steps(int from, int to, pid_t pid, const std::vector<keystrokes>& steps) {
    std::string shown;
    std::size_t step = 0;
    std::size_t seen = 0;  // where the last step's text was found
    for (;;) {
        while (step < steps.size()) {
            const std::size_t at = lf_line_ends(shown).find(steps[step].after, seen);
            if (at == std::string::npos) break;
            seen = at + steps[step].after.size();
            const std::string& typed = steps[step++].typed;
            EXPECT_EQ(::write(to, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
        }
        if (!read_shown(from, pid, shown)) break;
    }
    EXPECT_EQ(step, steps.size()) << "the game ended before the player had typed everything";
    return lf_line_ends(shown);
}

// A front end over pipes that writes each answer only once the game has asked
// for it: every line and prompt must be out before the game waits to read, or
// both wait for ever.
TEST(program_over_pipes, shows_each_prompt_before_it_waits_for_the_answer) {
    int answers[2];
    int transcript[2];
    ASSERT_EQ(::pipe(answers), 0);
    ASSERT_EQ(::pipe(transcript), 0);
    std::FILE* err_file = std::tmpfile();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(answers[0], 0);
        ::dup2(transcript[1], 1);
        ::dup2(::fileno(err_file), 2);
        ::close(answers[1]);
        ::close(transcript[0]);
        exec_game();
    }
    ::close(answers[0]);
    ::close(transcript[1]);
    const auto old_handler = ::signal(SIGPIPE, SIG_IGN);  // should the game be gone, the test goes on
    const std::string shown = play_steps(transcript[0], answers[1], pid,
                                         {{guess_prompt + "\n", "3\n"},
                                          {replay_prompt, "maybe\n"},
                                          {replay_prompt, "yes\n"},
                                          {guess_prompt + "\n", "1\n"},
                                          {replay_prompt, "no\n"}});
    ::signal(SIGPIPE, old_handler);
    ::close(answers[1]);
    ::close(transcript[0]);
    EXPECT_EQ(status_of(pid), 0);
    EXPECT_EQ(slurp(err_file), "");
    const std::string dice = dice_guess::transcript::dice_in(shown);
    ASSERT_EQ(dice.size(), 2u) << shown;
    const auto turn_end = [](char die, char guess) {
        return separator + "\n" + dice_guess::transcript::reveal(die - '0') + "\n" + (die == guess ? won : lost) + "\n";
    };
    EXPECT_EQ(shown, opening_lines + turn_end(dice[0], '3') + replay_prompt + invalid_response + "\n" + replay_prompt +
                         reopening + "\n" + turn_heading + "\n" + guess_prompt + "\n" + turn_end(dice[1], '1') +
                         replay_prompt + ending + "\n");
}

// Plays on a pseudo-terminal that is standard input and output, with standard
// error captured apart; returns what the terminal showed, CR LF made LF. The
// player types each step's keys once the terminal shows its `after`, as a
// player would; the terminal echoes what is typed the moment it is typed, so
// what it shows is the same from run to run but for the dice.
enum class error_to { file, closed, dev_full, broken_pipe, unread_socket, same_terminal };

// Opens a new pseudo-terminal's two ends by POSIX's calls (openpty is in no
// standard, nor in one header everywhere), neither of them the controlling
// terminal of this process. Why none could be had, if none could.
std::optional<std::string> open_terminal(int& master, int& slave) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    const char* failed = master < 0                ? "posix_openpt"
                         : ::grantpt(master) != 0  ? "grantpt"
                         : ::unlockpt(master) != 0 ? "unlockpt"
                                                   : nullptr;
    const char* name = failed == nullptr ? ::ptsname(master) : nullptr;
    if (failed == nullptr && name == nullptr) failed = "ptsname";
    slave = name != nullptr ? ::open(name, O_RDWR | O_NOCTTY) : -1;
    if (failed == nullptr && slave < 0) failed = "open of the terminal's own end";
    if (failed == nullptr) return std::nullopt;
    const std::string why = std::string(failed) + ": " + std::strerror(errno);
    if (master >= 0) ::close(master);
    master = -1;
    return why;
}

outcome run_on_terminal(const std::vector<keystrokes>& steps, error_to err = error_to::file) {
    int master = -1;
    int slave = -1;
    EXPECT_EQ(open_terminal(master, slave).value_or(""), "");
    std::FILE* err_file = std::tmpfile();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(master);
        ::setsid();
        ::dup2(slave, 0);
        ::dup2(slave, 1);
        switch (err) {
            case error_to::file: ::dup2(::fileno(err_file), 2); break;
            case error_to::same_terminal: ::dup2(slave, 2); break;
            case error_to::closed: ::close(2); break;
            case error_to::dev_full: ::dup2(::open("/dev/full", O_WRONLY), 2); break;
            case error_to::broken_pipe: {  // as with 2> >(head -n 1), once head has its line
                int ends[2];
                if (::pipe(ends) != 0) ::_exit(127);
                ::close(ends[0]);
                ::dup2(ends[1], 2);
                ::signal(SIGPIPE, SIG_DFL);
                break;
            }
            case error_to::unread_socket: {  // refuses with EPIPE, and raises no SIGPIPE
                int ends[2];
                if (::socketpair(AF_UNIX, SOCK_DGRAM, 0, ends) != 0 || ::shutdown(ends[1], SHUT_RD) != 0) ::_exit(127);
                ::dup2(ends[0], 2);
                ::signal(SIGPIPE, SIG_DFL);
                break;
            }
        }
        exec_game();
    }
    ::close(slave);
    outcome result;
    result.out = play_steps(master, master, pid, steps);
    ::close(master);
    result.status = status_of(pid);
    result.err = slurp(err_file);
    return result;
}

// The lines of a turn from the reveal on, the guess being 3: the die that the
// terminal showed, and whether it won.
std::string reveal_and_verdict(char die) {
    return separator + "\n" + dice_guess::transcript::reveal(die - '0') + "\n" + (die == '3' ? won : lost) + "\n";
}

// Why no pseudo-terminal can be had, if none can (a root without /dev/pts):
// the tests on one are skipped then.
std::optional<std::string> no_terminal() {
    int master = -1;
    int slave = -1;
    if (const std::optional<std::string> why = open_terminal(master, slave)) {
        return "no pseudo-terminal to play on: " + *why;
    }
    ::close(master);
    ::close(slave);
    return std::nullopt;
}

class program_on_a_terminal : public testing::Test {
protected:
    void SetUp() override {
        if (const std::optional<std::string> why = no_terminal()) GTEST_SKIP() << *why;
    }
};

// The guess prompt, with its line break, and the game's first lines before
// it.
const std::string guess_asked = guess_prompt + "\n";
const std::string heading = opening + "\n" + turn_heading + "\n";

// What the terminal shows is the game's lines and what the player typed,
// each line once, and no blank line after a line that the player ended with
// Enter, whatever its length (a terminal hands over a line at a time: a
// line and its LF may fill the first words of the input buffer, or not).
TEST_F(program_on_a_terminal, prompts_on_standard_error_and_plays_on_standard_output) {
    for (const std::string& guess : {std::string("3"), std::string(13, ' ') + "+3", std::string(40, ' ') + "3"}) {
        const outcome run = run_on_terminal({{turn_heading + "\n", guess + "\n"}, {"!\n", "no\n"}});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, guess_asked + replay_prompt);
        const std::string dice = dice_guess::transcript::dice_in(run.out);
        ASSERT_EQ(dice.size(), 1u) << run.out;
        EXPECT_EQ(run.out, heading + guess + "\n" + reveal_and_verdict(dice[0]) + "no\n" + ending + "\n")
            << guess.size() << " bytes typed";
    }
}

// With all three streams on one terminal, as a player has them, each prompt
// shows after every line that comes before it.
TEST_F(program_on_a_terminal, shows_lines_and_prompts_in_their_order_on_one_screen) {
    const outcome run = run_on_terminal({{guess_asked, "3\n"}, {replay_prompt, "no\n"}}, error_to::same_terminal);
    EXPECT_EQ(run.status, 0);
    const std::string dice = dice_guess::transcript::dice_in(run.out);
    ASSERT_EQ(dice.size(), 1u) << run.out;
    EXPECT_EQ(run.out,
              heading + guess_asked + "3\n" + reveal_and_verdict(dice[0]) + replay_prompt + "no\n" + ending + "\n");
}

// The player typed 3, or no at the replay question, and ended input there
// (Ctrl-D twice): that is the guess or the answer, and the game's lines start
// on a line of their own, not after it. With standard error closed too, when
// the prompts come on standard output.
TEST_F(program_on_a_terminal, starts_a_fresh_line_when_input_ends_inside_one) {
    for (const error_to err : {error_to::file, error_to::closed}) {
        const bool prompts_shown = err == error_to::closed;
        SCOPED_TRACE(prompts_shown ? "prompts on standard output" : "prompts on standard error");
        // Typed once the prompt is out: on standard error before, on the
        // terminal itself when standard error is closed.
        const std::string guess_shown = prompts_shown ? guess_asked : turn_heading + "\n";
        const std::string replay_shown = prompts_shown ? replay_prompt : "!\n";

        const outcome at_guess = run_on_terminal({{guess_shown, "3\x04\x04"}}, err);
        EXPECT_EQ(at_guess.status, 0);
        std::string dice = dice_guess::transcript::dice_in(at_guess.out);
        ASSERT_EQ(dice.size(), 1u) << at_guess.out;
        // The replay question has its line closed too once input has ended.
        const std::string shown_prompts[] = {prompts_shown ? guess_asked : "", prompts_shown ? replay_prompt + "\n" : ""};
        EXPECT_EQ(at_guess.out, heading + shown_prompts[0] + "3\n" + reveal_and_verdict(dice[0]) + shown_prompts[1]);
        EXPECT_EQ(at_guess.err, prompts_shown ? "" : guess_asked + replay_prompt + "\n");

        const outcome at_replay = run_on_terminal({{guess_shown, "3\n"}, {replay_shown, "no\x04\x04"}}, err);
        EXPECT_EQ(at_replay.status, 0);
        dice = dice_guess::transcript::dice_in(at_replay.out);
        ASSERT_EQ(dice.size(), 1u) << at_replay.out;
        EXPECT_EQ(at_replay.out, heading + shown_prompts[0] + "3\n" + reveal_and_verdict(dice[0]) +
                                     (prompts_shown ? replay_prompt : "") + "no\n" + ending + "\n");
        EXPECT_EQ(at_replay.err, prompts_shown ? "" : guess_asked + replay_prompt);
    }
}

TEST_F(program_on_a_terminal, closes_the_open_prompt_line_when_input_ends) {
    const outcome at_replay = run_on_terminal({{turn_heading + "\n", "3\n"}, {"!\n", "\x04"}});
    EXPECT_EQ(at_replay.status, 0);
    EXPECT_EQ(at_replay.err, guess_asked + replay_prompt + "\n");
    const std::string dice = dice_guess::transcript::dice_in(at_replay.out);
    ASSERT_EQ(dice.size(), 1u) << at_replay.out;
    EXPECT_EQ(at_replay.out, heading + "3\n" + reveal_and_verdict(dice[0]));

    const outcome at_guess = run_on_terminal({{turn_heading + "\n", "\x04"}});
    EXPECT_EQ(at_guess.status, 0);
    EXPECT_EQ(at_guess.err, guess_asked);  // that prompt's line is closed already
    EXPECT_EQ(at_guess.out, heading);
}

// With standard error closed, full, or a pipe or socket whose reader has
// gone, the player would never see a question: they go to standard output,
// with the game's lines, and the game plays on (a reader of standard error
// that has gone does not end it by SIGPIPE, nor hold it up when no SIGPIPE
// comes). Once it has refused, every later prompt
// goes there too, though standard error might take it: a file that refuses
// one write (a disk full for a moment) gets only what came before.
TEST_F(program_on_a_terminal, asks_on_standard_output_when_standard_error_refuses) {
    const struct {
        error_to err;
        int failing_write;       // the write to standard error that fails (0: none but by err)
        std::string first_seen;  // on the terminal after the first turn's heading, up to the guess
        std::string err_text;
    } cases[] = {
        {error_to::closed, 0, guess_asked, ""},
        {error_to::dev_full, 0, guess_asked, ""},
        {error_to::broken_pipe, 0, guess_asked, ""},
        {error_to::unread_socket, 0, guess_asked, ""},
        {error_to::file, 1, guess_asked, ""},
        {error_to::file, 2, "\n", guess_prompt},  // the guess prompt's line break fails
    };
    for (const auto& c : cases) {
        if (c.failing_write != 0 && !can_preload("a failing write to a file")) continue;
        if (c.err == error_to::dev_full && !has_full_device("standard error a full device")) continue;
        std::optional<failing_calls> failing;
        if (c.failing_write != 0) failing.emplace().set("DICE_GUESS_FAIL_ERROR_WRITE", std::to_string(c.failing_write));
        const std::string first_turn = heading + c.first_seen;
        const outcome run = run_on_terminal(
            {{first_turn, "3\n"}, {replay_prompt, "yes\n"}, {guess_asked, "3\n"}, {replay_prompt, "no\n"}}, c.err);
        SCOPED_TRACE("standard error of kind " + std::to_string(static_cast<int>(c.err)) + ", failing write " +
                     std::to_string(c.failing_write));
        EXPECT_EQ(run.status, 0);
        const std::string dice = dice_guess::transcript::dice_in(run.out);
        ASSERT_EQ(dice.size(), 2u) << run.out;
        EXPECT_EQ(run.out, first_turn + "3\n" + reveal_and_verdict(dice[0]) + replay_prompt + "yes\n" + reopening +
                               "\n" + turn_heading + "\n" + guess_asked + "3\n" + reveal_and_verdict(dice[1]) +
                               replay_prompt + "no\n" + ending + "\n");
        EXPECT_EQ(run.err, c.err_text);
    }
}

// With only one of standard input and output a terminal, the player is asked
// on standard output, with the game's lines, as in a pipe: a session typed at
// a terminal whose transcript is kept, or one played from a file and watched.
// Only a terminal at both ends asks on standard error, and only there does a
// guess that input cut short get a line break after it (on a terminal alone
// the player's keys are shown; from a file they are not).
TEST_F(program_on_a_terminal, asks_on_standard_output_when_only_one_of_input_and_output_is_a_terminal) {
    const struct {
        std::string in_file;  // what standard input holds when it is a file
        std::string typed;    // the same when it is the terminal
        bool ended;           // by "no": else input ends at the replay question
    } inputs[] = {
        {"3\nno\n", "3\nno\n", true},
        {"3", "3\x04\x04", false},  // cut short, without its line end
    };
    for (const auto& input : inputs) {
        for (const bool input_is_terminal : {true, false}) {
            SCOPED_TRACE(std::string(input_is_terminal ? "input a terminal" : "output a terminal") +
                         (input.ended ? ", answered no" : ", input ending in the guess"));
            int master = -1;
            int slave = -1;
            ASSERT_EQ(open_terminal(master, slave).value_or(""), "");
            std::FILE* in_file = file_holding(input.in_file);
            std::FILE* out_file = std::tmpfile();
            std::FILE* err_file = std::tmpfile();
            if (input_is_terminal) {
                ASSERT_EQ(::write(master, input.typed.data(), input.typed.size()),
                          static_cast<ssize_t>(input.typed.size()));
            }
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(master);
                ::setsid();
                ::dup2(input_is_terminal ? slave : ::fileno(in_file), 0);
                ::dup2(input_is_terminal ? ::fileno(out_file) : slave, 1);
                ::dup2(::fileno(err_file), 2);
                exec_game();
            }
            ::close(slave);
            outcome run;
            std::string shown;  // what the terminal shows, read until the game has closed it
            while (read_shown(master, pid, shown)) {
            }
            run.status = status_of(pid);
            ::close(master);
            std::fclose(in_file);
            run.out = input_is_terminal ? slurp(out_file) : lf_line_ends(shown);
            if (!input_is_terminal) std::fclose(out_file);
            run.err = slurp(err_file);
            EXPECT_EQ(run.status, 0);
            const std::string dice = dice_guess::transcript::dice_in(run.out);
            ASSERT_EQ(dice.size(), 1u) << run.out;
            // Input that ends at the open replay question closes its line on a terminal.
            const std::string last = input.ended ? ending + "\n" : input_is_terminal ? "" : "\n";
            EXPECT_EQ(run.out, heading + guess_asked + reveal_and_verdict(dice[0]) + replay_prompt + last);
            EXPECT_EQ(run.err, "");
        }
    }
}

}  // namespace
