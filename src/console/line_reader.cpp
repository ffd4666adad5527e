#include "console/line_reader.h"

#include <cstring>

namespace dice_guess {

// Keeps the unread bytes, moved to the front, and reads more after them.
// False once input has ended. The caller leaves room: the unread bytes never
// fill the buffer here.
bool line_reader::read_more() {
    if (ended_) return false;
    if (begin_ != 0) {
        std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
        end_ -= begin_;
        if (lf_search_ >= begin_) {
            lf_search_ -= begin_;
        } else {
            lf_search_ = 0;
            lf_found_ = false;
        }
        begin_ = 0;
    }
    const std::size_t got = source_.read_some(buffer_ + end_, capacity_ - end_);
    if (got == 0) ended_ = true;
    end_ += got;
    return got != 0;
}

// The first LF or CR in [from, end_), or end_. The search for the next LF is
// remembered, so that lines that end in a lone CR do not search the same
// bytes for an LF again and again.
std::size_t line_reader::line_end_in(std::size_t from) {
    if (lf_search_ < from) {  // what is known lies behind
        lf_search_ = from;
        lf_found_ = false;
    }
    if (!lf_found_) {
        const char* lf = find_byte_(buffer_ + lf_search_, end_ - lf_search_, '\n');
        lf_found_ = lf != nullptr;
        lf_search_ = lf_found_ ? static_cast<std::size_t>(lf - buffer_) : end_;
    }
    const std::size_t before_lf = lf_found_ ? lf_search_ : end_;
    const char* cr = find_byte_(buffer_ + from, before_lf - from, '\r');
    return cr != nullptr ? static_cast<std::size_t>(cr - buffer_) : before_lf;
}

// [begin_, at) is part of a line that goes on.
line_piece line_reader::piece_up_to(std::size_t at) {
    const std::string_view text(buffer_ + begin_, at - begin_);
    begin_ = at;
    line_started_ = true;
    return {text, line_piece::kind::more};
}

// `text` ends the line; `by_end_of_input` when no line end did.
line_piece line_reader::last_piece(std::string_view text, bool by_end_of_input) {
    line_started_ = false;
    cut_short_ = by_end_of_input;
    return {text, line_piece::kind::last};
}

line_piece line_reader::next_piece() {
    if (skip_lf_) {
        if (begin_ == end_ && !read_more()) return {{}, line_piece::kind::no_line};
        skip_lf_ = false;
        if (buffer_[begin_] == '\n') ++begin_;
    }
    std::size_t scanned = begin_;  // [begin_, scanned) holds no line end
    for (;;) {
        const std::size_t stop = line_end_in(scanned);
        if (stop != end_) {
            const std::string_view text(buffer_ + begin_, stop - begin_);
            if (buffer_[stop] == '\r' && stop + 1 == end_) {
                begin_ = end_;
                skip_lf_ = true;  // an LF next, even in a later read, ends no line
            } else {
                begin_ = past_line_end(stop);
            }
            return last_piece(text, false);
        }
        // No line end yet. A full buffer goes out as a piece, up to where a
        // character may still be cut short; otherwise read on, in place, so
        // that a line that came in two reads still goes out whole.
        if (end_ - begin_ == capacity_) {
            return piece_up_to(begin_ + utf8::whole_characters_end(buffer_ + begin_, end_ - begin_));
        }
        const std::size_t offset = end_ - begin_;
        if (!read_more()) {
            if (begin_ == end_ && !line_started_) return {{}, line_piece::kind::no_line};
            const std::string_view text(buffer_ + begin_, end_ - begin_);
            begin_ = end_;
            return last_piece(text, true);
        }
        scanned = begin_ + offset;  // the bytes may have moved
    }
}

}  // namespace dice_guess
