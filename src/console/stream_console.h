// The console over the process's standard streams, on any platform: the
// platform's part is the Streams type (posix_streams.h, windows_streams.h),
// which reads, writes and says which streams are terminals.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/line_reader.h"

namespace dice_guess {

// What a console needs of the platform's standard streams. A failure to read
// standard input or to write standard output ends the program there, with a
// line on standard error and status 1: the streams report it themselves.
template <class T>
concept standard_streams = requires(T& streams, const T& const_streams, std::string_view bytes, char* buffer,
                                    std::size_t size) {
    { T::line_break } -> std::convertible_to<std::string_view>;
    { T::find_byte } -> std::convertible_to<byte_search>;
    { const_streams.input_is_terminal() } -> std::same_as<bool>;
    { const_streams.output_is_terminal() } -> std::same_as<bool>;
    // Reads up to `size` bytes, 0 at the end of input.
    { streams.read_input(buffer, size) } -> std::same_as<std::size_t>;
    // Writes all of the bytes.
    streams.write_output(bytes);
    // Writes all of the bytes to standard error; false if it cannot.
    { streams.write_error(bytes) } -> std::same_as<bool>;
};

// Game lines collect in a buffer that is written out before every read of
// input and before anything goes to standard error, so each line and prompt is
// out before the program waits for the player; a script whose answers are
// already read costs no system call per turn. Prompts go to standard error when
// standard input and output are both terminals, to standard output otherwise,
// and to standard output too from the first prompt that standard error
// refuses. Every line break is the platform's.
//
// The console allocates nothing: both buffers are in the object, which is
// large (128 KiB) and wants static storage.
template <standard_streams Streams>
class stream_console final : private byte_source {
public:
    explicit stream_console(Streams streams)
        : streams_(std::move(streams)),
          at_terminal_(streams_.input_is_terminal() && streams_.output_is_terminal()),
          prompts_to_error_(at_terminal_),
          reader_(*this, input_, Streams::find_byte) {}
    stream_console(const stream_console&) = delete;
    stream_console& operator=(const stream_console&) = delete;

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
        if (!reader_.next_line(sink)) {
            if (!breaks_line && prompt_stream_is_terminal()) end_open_prompt_line();
            return false;
        }
        if (at_terminal_ && reader_.last_line_cut_short()) after_line_cut_short();
        return true;
    }

    void say_line(std::string_view text) {
        // Locals, not members, so that the copy through char* forces no reloads.
        const std::size_t size = output_size_;
        if (output_capacity - size >= text.size() + line_break.size()) {
            char* to = output_ + size;
            std::memcpy(to, text.data(), text.size());
            std::memcpy(to + text.size(), line_break.data(), line_break.size());
            output_size_ = size + text.size() + line_break.size();
            return;
        }
        say_line_past_capacity(text);
    }

    // Writes out what is buffered; the program calls it last, before exit.
    void flush() {
        if (output_size_ == 0) return;
        const std::string_view bytes(output_, output_size_);
        output_size_ = 0;
        streams_.write_output(bytes);
    }

private:
    static constexpr std::string_view line_break = Streams::line_break;
    // The output buffer is a member of fixed size, so that the inline checks
    // of room compare with a constant and the compiler knows that a copy into
    // it changes no other member.
    static constexpr std::size_t output_capacity = 64 * 1024;

    std::size_t read_some(char* buffer, std::size_t capacity) override {
        flush();  // the player sees everything before the program waits
        return streams_.read_input(buffer, capacity);
    }

    // Prompts go to a terminal only if standard output is one.
    bool prompt_stream_is_terminal() const { return streams_.output_is_terminal(); }

    // Appends to the output buffer; the inline part takes what fits.
    void put(std::string_view bytes) {
        const std::size_t size = output_size_;
        if (output_capacity - size >= bytes.size()) {
            std::memcpy(output_ + size, bytes.data(), bytes.size());
            output_size_ = size + bytes.size();
        } else {
            put_past_capacity(bytes);
        }
    }

    void put_prompt(std::string_view text, bool breaks_line) {
        put(text);
        if (breaks_line) put(line_break);
    }

    // The two paths for a full buffer stay out of line, where they keep
    // the inline copies small: inlined, typical play costs 466 instructions
    // a turn rather than 334.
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

    // A prompt on a terminal's standard error, after every earlier line. If
    // standard error refuses it (closed, full), the player would never see a
    // question: what it did not take goes to standard output then, and every
    // later prompt too.
    void prompt_on_error(std::string_view text, bool breaks_line) {
        flush();
        if (!streams_.write_error(text)) {
            prompts_to_error_ = false;
            put_prompt(text, breaks_line);
        } else if (breaks_line && !streams_.write_error(line_break)) {
            prompts_to_error_ = false;
            put(line_break);
        }
    }

    // Input ended with the prompt's line still open on a terminal: close it, so
    // that whatever the terminal shows next starts on a line of its own.
    void end_open_prompt_line() {
        if (!prompts_to_error_ || !streams_.write_error(line_break)) put(line_break);
    }

    // On a terminal, input that the player ended in the middle of a line
    // leaves the cursor just after what they typed: what comes next starts on
    // a line of its own.
    void after_line_cut_short() { put(line_break); }

    Streams streams_;
    const bool at_terminal_;  // standard input and output both terminals
    bool prompts_to_error_;
    std::size_t output_size_ = 0;
    char output_[output_capacity];
    char input_[line_reader::default_block_size];
    line_reader reader_;
};

}  // namespace dice_guess
