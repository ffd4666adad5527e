// The console over the process's standard streams, on any platform: the
// platform's part is the Streams type (posix_streams.h, windows_streams.h),
// which reads, writes and says which streams are terminals.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/copy_bytes.h"
#include "console/line_reader.h"

namespace dice_guess {

// What a console needs of the platform's standard streams.
template <class T>
concept standard_streams = requires(T& streams, const T& const_streams, std::string_view bytes, char* buffer,
                                    std::size_t size) {
    { T::line_break } -> std::convertible_to<std::string_view>;
    { const_streams.input_is_terminal() } -> std::same_as<bool>;
    { const_streams.output_is_terminal() } -> std::same_as<bool>;
    // Reads up to `size` bytes, 0 at the end of input; throws console_failure.
    { streams.read_input(buffer, size) } -> std::same_as<std::size_t>;
    // Writes all of the bytes; throws console_failure.
    streams.write_output(bytes);
    // Writes what it can: with standard error gone there is nowhere to say so.
    streams.write_error(bytes);
};

// Game lines collect in a buffer that is written out before every read of
// input and before anything goes to standard error, so each line and prompt is
// out before the program waits for the player; a script whose answers are
// already read costs no system call per turn. Failures of input or output throw
// console_failure. Prompts go to standard error when standard input and output
// are both terminals, to standard output otherwise. Every line break, the one
// in a prompt too, is the platform's.
template <standard_streams Streams>
class stream_console final : private byte_source {
public:
    explicit stream_console(Streams streams)
        : streams_(std::move(streams)),
          prompts_to_error_(streams_.input_is_terminal() && streams_.output_is_terminal()),
          prompt_stream_is_terminal_(prompts_to_error_ || streams_.output_is_terminal()),
          output_(new char[output_capacity]),
          reader_(*this) {}

    template <line_sink Sink>
    bool ask_line(std::string_view prompt, Sink& sink) {
        // A scripted run, its answer already in the block: no call, no system call.
        if constexpr (plain_line_breaks) {
            const std::size_t size = output_size_;
            std::string_view line;
            if (!prompts_to_error_ && output_capacity - size >= prompt.size() && reader_.next_line_in_place(line)) {
                copy_bytes(output_.get() + size, prompt.data(), prompt.size());
                output_size_ = size + prompt.size();
                sink.take(line);
                return true;
            }
        }
        const bool got = reader_.take_pieces(ask_line_slowly(prompt), sink);
        if (got && prompts_to_error_) after_line();
        return got;
    }

    void say_line(std::string_view text) {
        // Locals, not members, so that the copy through char* forces no reloads.
        const std::size_t size = output_size_;
        if (output_capacity - size >= text.size() + line_break.size()) {
            char* at = output_.get() + size;
            copy_bytes(at, text.data(), text.size());
            for (std::size_t i = 0; i < line_break.size(); ++i) at[text.size() + i] = line_break[i];
            output_size_ = size + text.size() + line_break.size();
            return;
        }
        say_line_past_capacity(text);
    }

    // Writes out what is buffered; the program calls it last, before exit.
    void flush() {
        if (output_size_ == 0) return;
        const std::string_view bytes(output_.get(), output_size_);
        output_size_ = 0;
        streams_.write_output(bytes);
    }

private:
    static constexpr std::string_view line_break = Streams::line_break;
    static constexpr bool plain_line_breaks = line_break == "\n";
    static constexpr std::size_t output_capacity = 64 * 1024;

    std::size_t read_some(char* buffer, std::size_t capacity) override {
        flush();  // the player sees everything before the program waits
        return streams_.read_input(buffer, capacity);
    }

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

    [[gnu::noinline]] void put_past_capacity(std::string_view bytes) {
        flush();
        if (bytes.size() > output_capacity) {
            streams_.write_output(bytes);
            return;
        }
        put(bytes);
    }

    [[gnu::noinline]] void say_line_past_capacity(std::string_view text) {
        put_past_capacity(text);
        put(line_break);
    }

    // Writes a prompt, its line breaks made the platform's, with `write`.
    template <class Write>
    static void write_prompt(std::string_view prompt, Write write) {
        if constexpr (plain_line_breaks) {
            write(prompt);
        } else {
            for (std::size_t end; (end = prompt.find('\n')) != std::string_view::npos; prompt.remove_prefix(end + 1)) {
                write(prompt.substr(0, end));
                write(line_break);
            }
            write(prompt);
        }
    }

    [[gnu::noinline]] line_piece ask_line_slowly(std::string_view prompt) {
        if (prompts_to_error_) {
            flush();
            write_prompt(prompt, [&](std::string_view bytes) { streams_.write_error(bytes); });
        } else {
            write_prompt(prompt, [&](std::string_view bytes) { put(bytes); });
        }
        const line_piece first = reader_.next_piece();
        if (first.what == line_piece::kind::no_line && prompt_stream_is_terminal_ && !prompt.empty() &&
            prompt.back() != '\n') {
            end_open_prompt_line();
        }
        return first;
    }

    // Input ended with the prompt's line still open on a terminal: close it, so
    // that whatever the terminal shows next starts on a line of its own.
    void end_open_prompt_line() {
        if (prompts_to_error_) {
            streams_.write_error(line_break);
        } else {
            put(line_break);
        }
    }

    // On a terminal (the caller checks), input that the player ended in the
    // middle of a line leaves the cursor just after what they typed: what comes
    // next starts on a line of its own.
    [[gnu::noinline]] void after_line() {
        if (reader_.last_line_cut_short()) put(line_break);
    }

    Streams streams_;
    bool prompts_to_error_;
    bool prompt_stream_is_terminal_;
    std::unique_ptr<char[]> output_;
    std::size_t output_size_ = 0;
    line_reader reader_;
};

}  // namespace dice_guess
