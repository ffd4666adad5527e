// Splits a byte stream into lines of UTF-8 text, handed out piece by piece as
// they arrive, in constant memory whatever the length of a line.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/ascii_scan.h"

namespace dice_guess {

class byte_source {
public:
    virtual ~byte_source() = default;
    // Fills up to `capacity` bytes of `buffer`; 0 means the input has ended.
    virtual std::size_t read_some(char* buffer, std::size_t capacity) = 0;
};

// A piece of a line: well-formed UTF-8 that ends on a character boundary and
// holds no line end. The pieces of a line, in order, are its text.
struct line_piece {
    enum class kind {
        more,      // more of the line follows
        last,      // the line ends here
        no_line,   // input ended before any byte of a new line; text is empty
    };
    std::string_view text;
    kind what;
};

// A line ends at LF, CR LF or a lone CR. A lone CR ends its line at once, and
// an LF that comes next, even in a later read, still belongs to it. Bytes that
// form no character become U+FFFD, one per maximal ill-formed subpart, so every
// piece is valid UTF-8.
//
// Input is read in blocks into one buffer of fixed size. A line that lies
// whole in the buffer, which is nearly every line, is one piece shown where it
// lies; a longer line is handed out a buffer at a time, so no line, however
// long, costs more memory than the buffer.
class line_reader {
public:
    static constexpr std::size_t default_block_size = 64 * 1024;
    // The buffer holds at least one whole character.
    static constexpr std::size_t min_block_size = 4;

    explicit line_reader(byte_source& source, std::size_t block_size = default_block_size);
    ~line_reader();
    line_reader(const line_reader&) = delete;
    line_reader& operator=(const line_reader&) = delete;

    // Hands the next line to `sink`, sink.take(piece) for each of its pieces
    // in turn; a last line cut short by the end of input counts. False, with
    // nothing handed, once input has ended before any byte of a new line.
    template <class Sink>
    bool next_line(Sink& sink) {
        std::string_view line;
        if (next_line_in_place(line)) {
            sink.take(line);
            return true;
        }
        return take_pieces(next_piece(), sink);
    }

    // Hands `first` and the rest of its line to `sink`; false if `first`
    // says that no line came.
    template <class Sink>
    bool take_pieces(line_piece first, Sink& sink) {
        if (first.what == line_piece::kind::no_line) return false;
        for (line_piece piece = first;; piece = next_piece()) {
            sink.take(piece.text);
            if (piece.what == line_piece::kind::last) return true;
        }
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

    // The next piece of the line under way, or the first of the next line.
    // Its text is valid until the next call.
    line_piece next_piece();

    // Whether the last line ended because input ended, not at a line end.
    bool last_line_cut_short() const { return cut_short_; }

private:
    line_piece piece_up_to(std::size_t at);
    line_piece last_piece(std::string_view text, bool by_end_of_input);
    line_piece replacement_piece();
    bool read_more();

    byte_source& source_;
    char* buffer_;
    std::size_t capacity_;
    std::size_t begin_ = 0;  // unread bytes are [begin_, end_)
    std::size_t end_ = 0;
    bool ended_ = false;
    bool skip_lf_ = false;       // the last line ended at a CR
    bool line_started_ = false;  // a piece of the line under way is out
    bool cut_short_ = false;
};

}  // namespace dice_guess
