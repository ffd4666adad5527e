// The console over the process's standard descriptors.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "console/console.h"
#include "console/copy_bytes.h"
#include "console/line_reader.h"

namespace dice_guess {

// Game lines collect in a buffer that is written out before every read of
// input and before anything goes to standard error, so each line and prompt is
// out before the program waits for the player; a script whose answers are
// already read costs no system call per turn. Failures of input or output throw
// console_failure. Prompts go to standard error when standard input and output
// are both terminals, to standard output otherwise.
class fd_console final : private byte_source {
public:
    fd_console(int input_fd, int output_fd, int error_fd);

    template <line_sink Sink>
    bool ask_line(std::string_view prompt, Sink& sink) {
        // A scripted run, its answer already in the block: no call, no system call.
        const std::size_t size = output_size_;
        std::string_view line;
        if (!prompts_to_error_ && output_capacity - size >= prompt.size() && reader_.next_line_in_place(line)) {
            copy_bytes(output_.get() + size, prompt.data(), prompt.size());
            output_size_ = size + prompt.size();
            sink.take(line);
            return true;
        }
        const bool got = reader_.take_pieces(ask_line_slowly(prompt), sink);
        if (got && prompts_to_error_) after_line();
        return got;
    }

    void say_line(std::string_view text) {
        // Locals, not members, so that the copy through char* forces no reloads.
        const std::size_t size = output_size_;
        if (output_capacity - size > text.size()) {
            char* at = output_.get() + size;
            copy_bytes(at, text.data(), text.size());
            at[text.size()] = '\n';
            output_size_ = size + text.size() + 1;
            return;
        }
        say_line_past_capacity(text);
    }

    // Writes out what is buffered; the program calls it last, before exit.
    void flush();

private:
    std::size_t read_some(char* buffer, std::size_t capacity) override;
    // Appends to the output buffer; the inline part takes what fits.
    void put(std::string_view bytes) {
        const std::size_t size = output_size_;
        if (output_capacity - size >= bytes.size()) {
            copy_bytes(output_.get() + size, bytes.data(), bytes.size());
            output_size_ = size + bytes.size();
        } else {
            put_past_capacity(bytes);
        }
    }
    void put_past_capacity(std::string_view bytes);
    void say_line_past_capacity(std::string_view text);
    line_piece ask_line_slowly(std::string_view prompt);
    void after_line();
    void end_open_prompt_line();

    static constexpr std::size_t output_capacity = 64 * 1024;

    int input_fd_;
    int output_fd_;
    int error_fd_;
    bool prompts_to_error_;
    bool prompt_stream_is_terminal_;
    std::unique_ptr<char[]> output_;
    std::size_t output_size_ = 0;
    line_reader reader_;
};

}  // namespace dice_guess
