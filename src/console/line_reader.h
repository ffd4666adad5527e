// Splits a byte stream into lines of UTF-8 text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/ascii_scan.h"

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
//
// Input is read in blocks into one buffer, and a well-formed line is shown
// where it lies in the buffer; a line longer than the buffer grows it, so a
// huge line costs its own size in memory and is never copied piecemeal.
class line_reader {
public:
    static constexpr std::size_t default_block_size = 64 * 1024;

    explicit line_reader(byte_source& source, std::size_t block_size = default_block_size);
    ~line_reader();
    line_reader(const line_reader&) = delete;
    line_reader& operator=(const line_reader&) = delete;

    // The next line without its terminator, valid until the next call; a last
    // line cut short by the end of input counts. nullopt once input has ended
    // before any byte of a new line.
    std::optional<std::string_view> next_line() {
        std::string_view line;
        if (next_line_in_place(line)) return line;
        return next_line_slowly();
    }

    // The fast part of next_line: most lines, typed or scripted, are a few
    // plain ASCII characters that lie whole in the buffer. False, with nothing
    // taken, when the line needs more.
    bool next_line_in_place(std::string_view& line) {
        if (skip_lf_) return false;
        if (end_ - begin_ >= 16) {
            // One 16-byte step finds the first byte that ends or troubles the line.
            const std::size_t at = begin_ + ascii_scan::first_stop_in_16(buffer_ + begin_);
            if (at == begin_ + 16 || buffer_[at] != '\n') return false;
            line = std::string_view(buffer_ + begin_, at - begin_);
            begin_ = at + 1;
            return true;
        }
        for (std::size_t i = begin_; i < end_; ++i) {
            const auto b = static_cast<unsigned char>(buffer_[i]);
            if (b == '\n') {
                line = std::string_view(buffer_ + begin_, i - begin_);
                begin_ = i + 1;
                return true;
            }
            if (b == '\r' || b >= 0x80) return false;
        }
        return false;
    }

private:
    std::optional<std::string_view> next_line_slowly();
    void take_line_end(std::size_t at);
    std::string_view end_line_at(std::size_t at);
    std::string_view repair_line(std::size_t scanned);
    bool read_more();

    byte_source& source_;
    char* buffer_;
    std::size_t capacity_;
    std::size_t begin_ = 0;  // unread bytes are [begin_, end_)
    std::size_t end_ = 0;
    bool ended_ = false;
    bool skip_lf_ = false;  // the last line ended at a CR
    std::string repaired_;  // a line with ill-formed bytes, each part made U+FFFD
};

}  // namespace dice_guess
