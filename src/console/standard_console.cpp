#include "console/standard_console.h"

#include "console/failure.h"

namespace dice_guess {

namespace {

// A failure of standard input or output ends the program, with the system's
// message.
[[noreturn]] void fail(std::string_view what, platform::error_code error) {
    char message[1024];
    report_failure(what, {platform::error_message(error, message)});
}

void write_out(std::string_view bytes) {
    if (const platform::error_code error = platform::write_output(bytes); error != 0) fail("write error", error);
}

}  // namespace

standard_console::standard_console()
    : output_is_terminal_(platform::output_is_terminal()),
      at_terminal_(platform::input_is_terminal() && output_is_terminal_),
      prompts_to_error_(at_terminal_) {}

void standard_console::flush() {
    if (output_size_ == 0) return;
    const std::string_view bytes(output_, output_size_);
    output_size_ = 0;
    write_out(bytes);
}

void standard_console::put_past_capacity(std::string_view bytes) {
    flush();
    if (bytes.size() > output_capacity) {
        write_out(bytes);
    } else {
        put(bytes);
    }
}

// A prompt on a terminal's standard error, after every earlier line. If
// standard error refuses it (closed, full), the player would never see a
// question: what it did not take goes to standard output then, and every
// later prompt too.
void standard_console::prompt_on_error(std::string_view text, bool breaks_line) {
    flush();
    if (!platform::write_error(text)) {
        prompts_to_error_ = false;
        put_prompt(text, breaks_line);
    } else if (breaks_line && !platform::write_error(platform::line_break)) {
        prompts_to_error_ = false;
        put(platform::line_break);
    }
}

// The player sees everything before the program waits.
void standard_console::read_more() {
    flush();
    const platform::read_result got = platform::read_input(input_.room());
    if (got.error != 0) fail("read error", got.error);
    input_.added(got.size);
}

// Input ended with the prompt's line still open on a terminal: close it, so
// that whatever the terminal shows next starts on a line of its own.
void standard_console::input_ended(bool prompt_broke_line) {
    if (prompt_broke_line || !output_is_terminal_) return;
    if (!prompts_to_error_ || !platform::write_error(platform::line_break)) put(platform::line_break);
}

}  // namespace dice_guess
