// Splits a byte stream into lines, handed out piece by piece as they arrive,
// in a buffer of fixed size whatever the length of a line.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

#include "text/utf8.h"
#include "text/word_scan.h"

namespace dice_guess {

class byte_source {
public:
    virtual ~byte_source() = default;
    // Fills up to `capacity` bytes of `buffer`; 0 means the input has ended.
    virtual std::size_t read_some(char* buffer, std::size_t capacity) = 0;
};

// A piece of a line: its bytes as they came, without the line end, ending on
// a character boundary (no piece but the last of a line ends in the start of
// a character that the bytes after it could complete). The pieces of a line,
// in order, are its bytes. Bytes that form no character are passed on as
// they are: what they mean is for the reader of the line to say.
struct line_piece {
    enum class kind {
        more,      // more of the line follows
        last,      // the line ends here
        no_line,   // input ended before any byte of a new line; text is empty
    };
    std::string_view text;
    kind what;
};

// How the reader finds a byte, as memchr does: the first b among the n bytes
// at p, or nullptr. The platform's streams choose it (their find_byte).
using byte_search = const char* (*)(const char* p, std::size_t n, char b);

// The C library's memchr, which most C libraries make fast.
inline const char* c_library_find_byte(const char* p, std::size_t n, char b) {
    return static_cast<const char*>(std::memchr(p, b, n));
}

// A line ends at LF, CR LF or a lone CR. A lone CR ends its line at once, and
// an LF that comes next, even in a later read, still belongs to it.
//
// Input is read in blocks into a buffer of fixed size, which the owner
// provides. A line that lies whole in the buffer, which is nearly every line,
// is one piece shown where it lies; a longer line is handed out a buffer at a
// time, so no line, however long, costs more memory than the buffer.
class line_reader {
public:
    static constexpr std::size_t default_block_size = 64 * 1024;
    // The buffer holds at least one whole character.
    static constexpr std::size_t min_block_size = utf8::max_length;

    // Reads from `source` into `buffer`, at least min_block_size bytes, which
    // must outlive the reader; finds line ends with `find_byte`.
    line_reader(byte_source& source, std::span<char> buffer, byte_search find_byte = c_library_find_byte)
        : source_(source), buffer_(buffer.data()), capacity_(buffer.size()), find_byte_(find_byte) {
        assert(capacity_ >= min_block_size);
    }
    line_reader(const line_reader&) = delete;
    line_reader& operator=(const line_reader&) = delete;

    // Hands the next line to `sink`, sink.take(piece) for each of its pieces
    // in turn; a last line cut short by the end of input counts. False, with
    // nothing handed, once input has ended before any byte of a new line.
    template <class Sink>
    bool next_line(Sink& sink) {
        // A short line that lies whole in the buffer, as nearly every typed or
        // scripted line does: a word or two say where it ends, if the first
        // byte in them up to CR (every control character but those after CR)
        // is a line end and the byte after it is here. Without this test
        // typical play costs 560 instructions a turn rather than 335.
        if (!skip_lf_ && end_ - begin_ >= 2 * word_scan::word_size) {
            const char* line = buffer_ + begin_;
            std::size_t length = word_scan::first_below<'\r' + 1>(line);
            if (length == word_scan::word_size) length += word_scan::first_below<'\r' + 1>(line + word_scan::word_size);
            if (length + 1 < end_ - begin_ && is_line_end(line[length])) {
                sink.take(std::string_view(line, length));
                begin_ = past_line_end(begin_ + length);
                cut_short_ = false;
                return true;
            }
        }
        line_piece piece = next_piece();
        if (piece.what == line_piece::kind::no_line) return false;
        for (;; piece = next_piece()) {
            sink.take(piece.text);
            if (piece.what == line_piece::kind::last) return true;
        }
    }

    // Whether the last line ended because input ended, not at a line end.
    bool last_line_cut_short() const { return cut_short_; }

private:
    static bool is_line_end(char b) { return b == '\n' || b == '\r'; }

    // Where the line end at `at` ends: after an LF, a lone CR or a CR LF. The
    // byte after a CR must have been read.
    std::size_t past_line_end(std::size_t at) const { return at + 1 + (buffer_[at] == '\r' && buffer_[at + 1] == '\n'); }

    // The next piece of the line under way, or the first of the next line.
    // Its text is valid until the next call.
    line_piece next_piece();
    std::size_t line_end_in(std::size_t from);
    line_piece piece_up_to(std::size_t at);
    line_piece last_piece(std::string_view text, bool by_end_of_input);
    bool read_more();

    byte_source& source_;
    char* buffer_;
    std::size_t capacity_;
    byte_search find_byte_;
    std::size_t begin_ = 0;  // unread bytes are [begin_, end_)
    std::size_t end_ = 0;
    // No LF in the bytes from where the last search began to lf_search_; and
    // there, an LF if lf_found_ (else lf_search_ is the end of what was read).
    std::size_t lf_search_ = 0;
    bool lf_found_ = false;
    bool ended_ = false;
    bool skip_lf_ = false;       // the last line ended at a CR
    bool line_started_ = false;  // a piece of the line under way is out
    bool cut_short_ = false;
};

}  // namespace dice_guess
