// Splits input into lines, handed out piece by piece, in a buffer of fixed
// size whatever the length of a line. It does no input itself: its owner
// reads into room() and says how much came with added().
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "text/word_scan.h"

namespace dice_guess {

// A piece of a line: its bytes as they came, without the line end. The
// pieces of a line, in order, are its bytes; no piece but the last of a line
// ends in the start of a character that the bytes after it could complete.
// Bytes that form no character are passed on as they are: what they mean is
// for the reader of the line to say.
struct line_piece {
    enum class kind {
        more,        // more of the line follows
        last,        // the line ends here, at a line end
        cut_short,   // the line ends here, where input ended
        need_bytes,  // read more into room(); text is empty
        no_line,     // input ended before any byte of a new line; text is empty
    };
    std::string_view text;
    kind what;
};

// A line ends at LF, CR LF or a lone CR. A lone CR ends its line at once, and
// an LF that comes next, even in a later read, still belongs to it.
class line_splitter {
public:
    // The buffer must outlive the splitter and hold a whole character.
    explicit line_splitter(std::span<char> buffer);

    // The next piece; its text stays valid until the next call of next() or
    // room().
    line_piece next() {
        // Scripted input, many short lines a read: a line that lies whole in
        // the buffer, with more bytes after it, ends within a word or two, and
        // the byte after them says where. A terminal gives one line a read,
        // too few bytes for this way. The row "short line in a word" of
        // bench/README.md.
        constexpr std::size_t word_size = word_scan::word_size;
        if (open_ == left_open::nothing && end_ - begin_ > 2 * word_size) {
            const char* line = buffer_ + begin_;
            std::size_t length = word_scan::first_below<'\r' + 1>(line);
            if (length == word_size) length += word_scan::first_below<'\r' + 1>(line + word_size);
            // The byte after a CR must be here, to tell a lone CR from CR LF.
            if (line[length] == '\n' || (line[length] == '\r' && length + 1 < end_ - begin_)) {
                begin_ = past_line_end(begin_ + length);
                return {std::string_view(line, length), line_piece::kind::last};
            }
        }
        return next_in_general();
    }

    // Where to read more input into, once next() has asked for it, and only
    // then: never empty then.
    std::span<char> room();

    // `count` bytes were read into the start of room(); 0 means that input
    // has ended.
    void added(std::size_t count);

private:
    // What the bytes handed out so far leave open.
    enum class left_open {
        nothing,
        cr,    // a line ended at a CR that was the last byte read: an LF next belongs to it
        line,  // a piece of a line that goes on is out
    };

    // Where the line end at `at` ends: after an LF, a lone CR or a CR LF. The
    // byte after a CR must have been read.
    std::size_t past_line_end(std::size_t at) const { return at + 1 + (buffer_[at] == '\r' && buffer_[at + 1] == '\n'); }

    line_piece next_in_general();
    std::size_t line_end();

    char* buffer_;
    std::size_t capacity_;
    std::size_t begin_ = 0;  // the bytes not handed out are [begin_, end_)
    std::size_t end_ = 0;
    std::size_t scanned_ = 0;  // [begin_, scanned_) holds no line end, if begin_ <= scanned_
    // No LF in the bytes from where the last search for one began to
    // lf_search_; and there, an LF if lf_found_ (else lf_search_ is end_).
    std::size_t lf_search_ = 0;
    bool lf_found_ = false;
    bool ended_ = false;
    left_open open_ = left_open::nothing;
};

}  // namespace dice_guess
