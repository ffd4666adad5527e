// The console over the process's standard streams.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "console/console.h"
#include "console/line_splitter.h"
#include "console/platform.h"

namespace dice_guess {

// Game lines collect in a buffer that is written out before every read of
// input and before anything goes to standard error, so each line and prompt is
// out before the program waits for the player; a script whose answers are
// already read costs no system call per turn. Prompts go to standard error when
// standard input and output are both terminals, to standard output otherwise,
// and to standard output too from the first prompt that standard error
// refuses. Every line break is the platform's. A failure to read standard
// input or to write standard output ends the program there, with a line on
// standard error and status 1.
//
// The console allocates nothing: both buffers are in the object, which is
// large (128 KiB) and wants static storage.
class standard_console {
public:
    standard_console();
    standard_console(const standard_console&) = delete;
    standard_console& operator=(const standard_console&) = delete;

    // The prompt's line breaks must come at its end, where one is turned into
    // the platform's.
    template <line_sink Sink>
    bool ask_line(std::string_view prompt, Sink& sink) {
        const bool breaks_line = !prompt.empty() && prompt.back() == '\n';
        const std::string_view text = breaks_line ? prompt.substr(0, prompt.size() - 1) : prompt;
        if (prompts_to_error_) {
            prompt_on_error(text, breaks_line);
        } else {
            put_prompt(text, breaks_line);
        }
        for (;;) {
            const line_piece piece = input_.next();
            if (piece.what == line_piece::kind::last) {
                sink.take(piece.text);
                return true;
            }
            if (piece.what == line_piece::kind::need_bytes) {
                read_more();
            } else if (piece.what == line_piece::kind::no_line) {
                input_ended(breaks_line);
                return false;
            } else {
                sink.take(piece.text);
                if (piece.what == line_piece::kind::cut_short) {
                    // On a terminal, the cursor stands just after what the
                    // player typed: what comes next starts on a line of its own.
                    if (at_terminal_) put(platform::line_break);
                    return true;
                }
            }
        }
    }

    void say_line(std::string_view text) {
        const std::size_t size = output_size_;
        if (output_capacity - size >= text.size() + platform::line_break.size()) {
            char* to = output_ + size;
            std::copy_n(text.data(), text.size(), to);
            std::copy_n(platform::line_break.data(), platform::line_break.size(), to + text.size());
            output_size_ = size + text.size() + platform::line_break.size();
            return;
        }
        put_past_capacity(text);
        put(platform::line_break);
    }

    // Writes out what is buffered; the program calls it last, before exit.
    void flush();

private:
    static constexpr std::size_t output_capacity = 64 * 1024;

    // Appends to the output buffer; the inline part takes what fits.
    void put(std::string_view bytes) {
        const std::size_t size = output_size_;
        if (output_capacity - size >= bytes.size()) {
            std::copy_n(bytes.data(), bytes.size(), output_ + size);
            output_size_ = size + bytes.size();
        } else {
            put_past_capacity(bytes);
        }
    }

    void put_prompt(std::string_view text, bool breaks_line) {
        put(text);
        if (breaks_line) put(platform::line_break);
    }

    // Makes room, or writes bytes that would not fit even then.
    void put_past_capacity(std::string_view bytes);

    void prompt_on_error(std::string_view text, bool breaks_line);
    void read_more();
    void input_ended(bool prompt_broke_line);

    const bool output_is_terminal_;
    const bool at_terminal_;  // standard input and output both terminals
    bool prompts_to_error_;
    std::size_t output_size_ = 0;
    char output_[output_capacity];
    char input_buffer_[64 * 1024];
    line_splitter input_{input_buffer_};
};

}  // namespace dice_guess
