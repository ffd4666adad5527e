// Splits a byte stream into lines of UTF-8 text.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dice_guess {

class byte_source {
public:
    virtual ~byte_source() = default;
    // Fills up to `capacity` bytes of `buffer`; 0 means the input has ended.
    virtual std::size_t read_some(char* buffer, std::size_t capacity) = 0;
};

// A line ends at LF, CR LF or a lone CR. A lone CR ends its line at once, and
// an LF that comes next, even in a later read, still belongs to it. Bytes that
// form no character become U+FFFD, one per maximal ill-formed subpart, so every
// line is valid UTF-8.
class line_reader {
public:
    static constexpr std::size_t default_block_size = 64 * 1024;

    explicit line_reader(byte_source& source, std::size_t block_size = default_block_size);

    // The next line without its terminator, valid until the next call; a last
    // line cut short by the end of input counts. nullopt once input has ended
    // before any byte of a new line.
    std::optional<std::string_view> next_line() {
        std::string_view line;
        if (next_line_in_place(line)) return line;
        return next_line_slowly();
    }

    // The fast part of next_line: most lines, typed or scripted, are a few
    // plain ASCII characters that lie whole in the block, and are shown where
    // they are. False, with nothing taken, when the line needs more.
    bool next_line_in_place(std::string_view& line) {
        if (skip_lf_ || partial_length_ != 0) return false;
        const char* p = block_.get();
        const std::size_t limit = end_ - begin_ < 16 ? end_ : begin_ + 16;
        for (std::size_t i = begin_; i < limit; ++i) {
            const auto b = static_cast<unsigned char>(p[i]);
            if (b == '\n') {
                line = std::string_view(p + begin_, i - begin_);
                begin_ = i + 1;
                return true;
            }
            if (b == '\r' || b >= 0x80) return false;
        }
        return false;
    }

private:
    std::optional<std::string_view> next_line_slowly();
    bool refill();
    void take_continuation();
    void take_multibyte(std::size_t at);

    byte_source& source_;
    std::unique_ptr<char[]> block_;
    std::size_t block_size_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    bool skip_lf_ = false;  // the last line ended at a CR
    std::string line_;      // the line so far, when it cannot be shown in place
    bool line_started_ = false;
    // A multi-byte sequence that a block's end cut short.
    char partial_[4] = {};
    std::size_t partial_length_ = 0;
};

}  // namespace dice_guess
