// Runs the built game as a Windows process: over pipes, from the NUL device,
// from a pipe in message mode, over pipes in no-wait mode, with standard
// output that fails, and in another language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "transcript.h"

namespace {

// The game is built beside the folder of the tests.
std::wstring game_path() {
    wchar_t self[MAX_PATH];
    const DWORD size = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, size);
    path.resize(path.find_last_of(L"\\/") + 1);
    return path + L"..\\dice-guess.exe";
}

struct outcome {
    DWORD status = 0;
    std::string out;
    std::string err;
};

SECURITY_ATTRIBUTES inheritable() { return {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE}; }

// A pipe whose one end the game inherits.
struct pipe_ends {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
};

pipe_ends anonymous_pipe() {
    pipe_ends ends;
    SECURITY_ATTRIBUTES attributes = inheritable();
    EXPECT_TRUE(::CreatePipe(&ends.read, &ends.write, &attributes, 1 << 20));
    return ends;
}

// A name that no other pipe has.
std::wstring new_pipe_name() {
    static int count = 0;
    return L"\\\\.\\pipe\\dice-guess-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
           std::to_wstring(++count);
}

// A named pipe of the type given, whose server end the test keeps and whose
// client end, opened with the mode given, the game inherits.
pipe_ends named_pipe(bool game_reads, DWORD type, DWORD room, DWORD client_mode) {
    const std::wstring name = new_pipe_name();
    const HANDLE server = ::CreateNamedPipeW(name.c_str(), game_reads ? PIPE_ACCESS_OUTBOUND : PIPE_ACCESS_INBOUND,
                                             type, 1, room, room, 0, nullptr);
    EXPECT_NE(server, INVALID_HANDLE_VALUE);
    SECURITY_ATTRIBUTES attributes = inheritable();
    // A client end takes a mode only with the right to write attributes.
    const HANDLE client = ::CreateFileW(name.c_str(), (game_reads ? GENERIC_READ : GENERIC_WRITE) | FILE_WRITE_ATTRIBUTES,
                                        0, &attributes, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(client, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(::SetNamedPipeHandleState(client, &client_mode, nullptr, nullptr));
    return game_reads ? pipe_ends{client, server} : pipe_ends{server, client};
}

// A byte pipe of little room whose end on the game's side is in no-wait
// mode: a read of it while it is empty fails with ERROR_NO_DATA, and a write
// that finds no room for all it has (under wine, even on an empty pipe if it
// has more than the pipe holds) succeeds having written nothing.
pipe_ends no_wait_pipe(bool game_reads) { return named_pipe(game_reads, PIPE_TYPE_BYTE, 4096, PIPE_NOWAIT); }

// A pipe in message mode whose reading end reads in message mode: each write
// is a message, and a read gives no more than one message. The room asked
// for holds any message that a test writes; where the system gives less, a
// write waits for the game, which reads on until its input ends.
pipe_ends message_pipe() {
    return named_pipe(true, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1 << 20, PIPE_READMODE_MESSAGE);
}

std::string read_all(HANDLE handle) {
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(handle, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    ::CloseHandle(handle);
    return text;
}

// Reads what the pipe holds, as it comes, until its writer has closed it or
// for 30 s at most, with never a read waiting: a writer then finds no more
// room than the pipe has (wine's pipe hands a write to a waiting read).
std::string read_by_polling(HANDLE handle) {
    std::string text;
    char buffer[4096];
    const ULONGLONG end = ::GetTickCount64() + 30000;
    for (DWORD held = 0; ::PeekNamedPipe(handle, nullptr, 0, nullptr, &held, nullptr) && ::GetTickCount64() < end;) {
        DWORD got = 0;
        if (held == 0) {
            ::Sleep(1);
        } else if (::ReadFile(handle, buffer, std::min<DWORD>(held, sizeof buffer), &got, nullptr)) {
            text.append(buffer, got);
        }
    }
    ::CloseHandle(handle);
    return text;
}

enum class output_to {
    pipe,
    gone_reader,     // a pipe whose reader has closed it
    late_reader,     // a no-wait pipe, first read a second after the input is written
    polling_reader,  // the same, read by polling
    leaving_reader,  // a no-wait pipe, closed unread half a second after the input is written
};

struct run_options {
    output_to out = output_to::pipe;
    bool input_from_nul = false;
    bool input_unreadable = false;  // the NUL device, opened for writing only
    bool input_in_messages = false;  // a pipe in message mode: each write a message
    bool input_no_wait = false;  // a no-wait pipe, written a byte every 20 ms from half a second on
};

constexpr int starts_at_most = 3;

// Wine now and then loses a new process before it has started: before any code
// of the game runs, CreateProcessW fails with ERROR_INTERNAL_ERROR. A fault of
// the game cannot cause this, for the game would start and then end with a
// status of its own. Such a start is tried again, up to starts_at_most times,
// and each one lost is told. Returns 0, or the error of the last start.
DWORD start_game(std::wstring& command, STARTUPINFOW& startup, PROCESS_INFORMATION& process) {
    for (int start = 1;; ++start) {
        if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                             &process)) {
            return 0;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_INTERNAL_ERROR || start == starts_at_most) return error;
        std::fprintf(stderr, "wine lost a start of the game (error %lu); starting it again\n", error);
        ::Sleep(200);  // a moment for wine
    }
}

// Runs the game with `writes` written, one WriteFile each, to a pipe on its
// standard input (or the NUL device), capturing standard output and standard
// error.
outcome run_game(const std::vector<std::string>& writes, run_options options = {}) {
    const output_to out = options.out;
    pipe_ends in = options.input_in_messages ? message_pipe()
                   : options.input_no_wait   ? no_wait_pipe(true)
                                             : anonymous_pipe();
    const bool out_no_wait =
        out == output_to::late_reader || out == output_to::polling_reader || out == output_to::leaving_reader;
    pipe_ends out_pipe = out_no_wait ? no_wait_pipe(false) : anonymous_pipe();
    pipe_ends err_pipe = anonymous_pipe();
    SECURITY_ATTRIBUTES attributes = inheritable();
    HANDLE nul = ::CreateFileW(L"NUL", options.input_unreadable ? GENERIC_WRITE : GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes, OPEN_EXISTING, 0, nullptr);
    if (out == output_to::gone_reader) ::CloseHandle(out_pipe.read);
    // Only the game's ends may be inherited.
    ::SetHandleInformation(in.write, HANDLE_FLAG_INHERIT, 0);
    if (out == output_to::pipe) ::SetHandleInformation(out_pipe.read, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(err_pipe.read, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = options.input_from_nul || options.input_unreadable ? nul : in.read;
    startup.hStdOutput = out_pipe.write;
    startup.hStdError = err_pipe.write;
    PROCESS_INFORMATION process = {};
    std::wstring command = L"\"" + game_path() + L"\" --ignored";
    outcome result;
    const DWORD start_error = start_game(command, startup, process);
    // The game has its own copies of its ends, if it started: later games must
    // not inherit these.
    ::CloseHandle(in.read);
    ::CloseHandle(out_pipe.write);
    ::CloseHandle(err_pipe.write);
    ::CloseHandle(nul);
    if (start_error != 0) {
        ADD_FAILURE() << "cannot start the game: error " << start_error;
        ::CloseHandle(in.write);
        if (out != output_to::gone_reader) ::CloseHandle(out_pipe.read);
        ::CloseHandle(err_pipe.read);
        return result;
    }
    // Fed slowly, the game finds its input empty again and again.
    if (options.input_no_wait) ::Sleep(500);
    for (const std::string& input : writes) {
        DWORD written = 0;
        if (!options.input_no_wait) {
            if (!input.empty()) ::WriteFile(in.write, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
            continue;
        }
        for (const char byte : input) {
            ::WriteFile(in.write, &byte, 1, &written, nullptr);
            ::Sleep(20);
        }
    }
    ::CloseHandle(in.write);
    // Unread, a no-wait pipe is soon full and takes nothing.
    if (out_no_wait) ::Sleep(out == output_to::leaving_reader ? 500 : 1000);
    if (out == output_to::pipe || out == output_to::late_reader) result.out = read_all(out_pipe.read);
    if (out == output_to::polling_reader) result.out = read_by_polling(out_pipe.read);
    if (out == output_to::leaving_reader) ::CloseHandle(out_pipe.read);
    // What goes to standard error fits in its pipe: the game can end first.
    if (::WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "the game still runs after 30 s";
        ::TerminateProcess(process.hProcess, 255);
        ::WaitForSingleObject(process.hProcess, INFINITE);
    }
    result.err = read_all(err_pipe.read);
    ::GetExitCodeProcess(process.hProcess, &result.status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return result;
}

outcome run_game(const std::string& input, run_options options = {}) {
    return run_game(std::vector<std::string>{input}, options);
}

// The lines of a transcript, each of which must end in CR LF.
std::vector<std::string> crlf_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "the transcript ends inside a line";
    for (const auto& line : lines) EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a bare line end";
    return lines;
}

using namespace dice_guess::texts;
using dice_guess::transcript::failure;

// The opening of a game, up to its first question.
const std::string opening_lines = opening + "\r\n" + turn_heading + "\r\n" + guess_prompt + "\r\n";

TEST(program_on_windows, writes_crlf_lines_and_judges_by_the_revealed_die) {
    using namespace dice_guess::transcript;
    const outcome run = run_game(input_for(sample_guesses));
    EXPECT_EQ(run.status, 0u);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = crlf_lines(run.out);
    EXPECT_EQ(lines, expected_lines(lines, sample_guesses));
}

TEST(program_on_windows, rolls_differently_from_run_to_run) {
    std::string input;
    for (int i = 0; i < 30; ++i) input += "1\r\nyes\r\n";
    const std::string first = dice_guess::transcript::dice_in(run_game(input).out);
    EXPECT_EQ(first.size(), 30u);
    EXPECT_NE(first, dice_guess::transcript::dice_in(run_game(input).out));
}

// The NUL device is no console: the prompt goes with the rest to standard
// output, and the empty input ends the game at once.
TEST(program_on_windows, takes_the_nul_device_for_empty_input_not_a_console) {
    const outcome run = run_game("", {.input_from_nul = true});
    EXPECT_EQ(run.status, 0u);
    EXPECT_EQ(run.out, opening_lines);
    EXPECT_EQ(run.err, "");
}

// The writer closing a pipe ends input, in no-wait mode too (where a read
// of the empty pipe fails alike while the writer is there).
TEST(program_on_windows, ends_with_status_zero_when_input_ends) {
    const struct {
        const char* heading;
        run_options options;
    } inputs[] = {
        {"a pipe", {}},
        {"a no-wait pipe, written slowly", {.input_no_wait = true}},
    };
    for (const auto& input : inputs) {
        const outcome at_guess = run_game("", input.options);
        EXPECT_EQ(at_guess.status, 0u) << input.heading;
        EXPECT_EQ(at_guess.out, opening_lines) << input.heading;
        EXPECT_EQ(at_guess.err, "") << input.heading;

        const outcome at_replay = run_game("9\r\n", input.options);
        EXPECT_EQ(at_replay.status, 0u) << input.heading;
        EXPECT_EQ(at_replay.err, "") << input.heading;
        ASSERT_GT(at_replay.out.size(), replay_prompt.size()) << input.heading;
        const std::size_t prompt_at = at_replay.out.size() - replay_prompt.size();
        // Its line left open: no terminal to close it on.
        EXPECT_EQ(at_replay.out.substr(prompt_at), replay_prompt) << input.heading;
        EXPECT_EQ(crlf_lines(at_replay.out.substr(0, prompt_at)).back(), out_of_range) << input.heading;
    }
}

// A pipe in message mode gives a message that is longer than the room left
// in the game's buffer of 64 KiB in parts, the read of each part but the last
// failing with ERROR_MORE_DATA: those parts are input too, and the game plays
// on.
TEST(program_on_windows, plays_input_from_a_pipe_in_message_mode_in_messages_longer_or_shorter_than_its_buffer) {
    using dice_guess::transcript::guess;
    const std::vector<guess> guesses = {{"3", 3}, {"4", 4}};
    const std::string moves = "3\nyes\n4\nno\n";
    const struct {
        const char* heading;
        std::vector<std::string> messages;
    } cases[] = {
        {"one message of 70,000 bytes", {std::string(70000 - moves.size(), ' ') + moves}},
        {"a message of a byte, then one of 64 KiB that overflows the room left",
         {" ", std::string(65536 - moves.size(), ' ') + moves}},
        {"a message a line", {"3\n", "yes\n", "4\n", "no\n"}},
    };
    const std::string last_line = ending + "\r\n";
    for (const auto& c : cases) {
        const outcome run = run_game(c.messages, {.input_in_messages = true});
        EXPECT_EQ(run.status, 0u) << c.heading;
        EXPECT_EQ(run.err, "") << c.heading;
        EXPECT_TRUE(run.out.ends_with(last_line)) << c.heading << ": " << run.out;
        const std::vector<std::string> lines = crlf_lines(run.out);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line == won || line == lost; }),
                  2)
            << c.heading;
        EXPECT_EQ(lines, dice_guess::transcript::expected_lines(lines, guesses)) << c.heading;
    }
}

// A pipe in no-wait mode fails a read while it is empty and takes nothing
// of a write while it is full, where another pipe would wait: the game
// waits for it all the same, and plays to the end. Output read late fills
// the pipe many times over, with writes larger than it holds: under wine,
// such a write goes only to a read that waits for it, and no part of it
// into the pipe.
TEST(program_on_windows, waits_for_a_pipe_in_no_wait_mode_as_for_any_other) {
    using dice_guess::transcript::guess;
    std::vector<guess> many;
    for (int i = 0; i < 3000; ++i) many.push_back({std::to_string(i % 6 + 1), i % 6 + 1});
    const struct {
        const char* heading;
        const std::vector<guess>& guesses;
        run_options options;
    } cases[] = {
        {"input written a byte at a time", dice_guess::transcript::sample_guesses, {.input_no_wait = true}},
        {"3,000 turns, read from a second on", many, {.out = output_to::late_reader}},
        {"3,000 turns, read by polling from a second on", many, {.out = output_to::polling_reader}},
    };
    for (const auto& c : cases) {
        const outcome run = run_game(dice_guess::transcript::input_for(c.guesses), c.options);
        EXPECT_EQ(run.status, 0u) << c.heading;
        EXPECT_EQ(run.err, "") << c.heading;
        std::string expected;
        for (const std::string& line : dice_guess::transcript::expected_lines(crlf_lines(run.out), c.guesses)) {
            expected += line + "\r\n";
        }
        EXPECT_TRUE(expected.ends_with(replay_prompt + ending + "\r\n")) << c.heading;
        EXPECT_EQ(run.out, expected) << c.heading;
    }
}

// Output enough to fill any pipe: a thousand turns.
std::string long_game() {
    std::string input;
    for (int i = 0; i < 1000; ++i) input += "1\r\nyes\r\n";
    return input + "no\r\n";
}

TEST(program_on_windows, fails_with_status_one_and_one_line_when_its_output_fails) {
    const struct {
        const char* heading;
        output_to out;
    } cases[] = {
        {"the reader has gone", output_to::gone_reader},
        {"the reader of a full no-wait pipe goes", output_to::leaving_reader},
    };
    for (const auto& c : cases) {
        const outcome run = run_game(long_game(), {.out = c.out});
        EXPECT_EQ(run.status, 1u) << c.heading;
        EXPECT_EQ(run.err.rfind(failure(write_error) + ": ", 0), 0u) << c.heading << ": " << run.err;
        EXPECT_EQ(crlf_lines(run.err).size(), 1u) << c.heading << ": " << run.err;
    }
}

// Input that refuses to be read is a failure, not the end of input.
TEST(program_on_windows, fails_with_status_one_and_one_line_when_its_input_cannot_be_read) {
    const outcome run = run_game("", {.input_unreadable = true});
    EXPECT_EQ(run.status, 1u);
    EXPECT_EQ(run.err.rfind(failure(read_error) + ": ", 0), 0u) << run.err;
    EXPECT_EQ(crlf_lines(run.err).size(), 1u) << run.err;
}

// The system's message for an error in the language of this process (which
// the game inherits), as UTF-8, without its closing period and line end.
std::string system_message(DWORD error) {
    wchar_t units[256];
    DWORD size = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, units,
                                  256, nullptr);
    while (size > 0 && std::wcschr(L"\r\n. ", units[size - 1]) != nullptr) --size;
    std::string text(size * 3, '\0');
    text.resize(::WideCharToMultiByte(CP_UTF8, 0, units, static_cast<int>(size), text.data(),
                                      static_cast<int>(text.size()), nullptr, nullptr));
    return text;
}

// The report of a failure carries the system's message in the player's
// language, in UTF-8 like everything else the game writes to a file or pipe.
// CTest runs it in languages whose message is more than ASCII (under wine,
// LC_ALL chooses the language).
TEST(program_on_windows, reports_the_systems_message_in_the_players_language_in_utf8) {
    // Writing to a pipe whose reader has gone fails with ERROR_NO_DATA.
    const std::string message = system_message(ERROR_NO_DATA);
    if (std::all_of(message.begin(), message.end(), [](char b) { return (b & 0x80) == 0; })) {
        GTEST_SKIP() << "the message is ASCII in this language, and would not tell the encoding: " << message;
    }
    const outcome run = run_game("3\r\nno\r\n", {.out = output_to::gone_reader});
    EXPECT_EQ(run.status, 1u);
    EXPECT_EQ(run.err, failure(write_error) + ": " + message + "\r\n");
}

}  // namespace
