#include "console/line_splitter.h"

#include <algorithm>
#include <cstring>

#include "console/platform.h"
#include "text/utf8.h"

namespace dice_guess {

line_splitter::line_splitter(std::span<char> buffer) : buffer_(buffer.data()), capacity_(buffer.size()) {}

// The unread bytes move to the front; the search for an LF starts afresh
// there, once a buffer. Asked for only once next() has said need_bytes,
// which leaves room, and scanned_ at or past begin_.
std::span<char> line_splitter::room() {
    if (begin_ != 0) {
        std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
        end_ -= begin_;
        scanned_ -= begin_;
        lf_search_ = 0;
        lf_found_ = false;
        begin_ = 0;
    }
    return {buffer_ + end_, capacity_ - end_};
}

void line_splitter::added(std::size_t count) {
    end_ += count;
    ended_ = count == 0;
}

// The first LF or CR in [scanned_, end_), or end_. The search for the next
// LF is remembered, so that lines that end in a lone CR do not search the
// same bytes for an LF again and again: the row "LF search remembered" of
// bench/README.md.
std::size_t line_splitter::line_end() {
    if (lf_search_ < scanned_) {  // what is known lies behind
        lf_search_ = scanned_;
        lf_found_ = false;
    }
    if (!lf_found_) {
        const char* lf = platform::find_byte(buffer_ + lf_search_, end_ - lf_search_, '\n');
        lf_found_ = lf != nullptr;
        lf_search_ = lf_found_ ? static_cast<std::size_t>(lf - buffer_) : end_;
    }
    const std::size_t before_lf = lf_found_ ? lf_search_ : end_;
    const char* cr = platform::find_byte(buffer_ + scanned_, before_lf - scanned_, '\r');
    return cr != nullptr ? static_cast<std::size_t>(cr - buffer_) : before_lf;
}

line_piece line_splitter::next_in_general() {
    scanned_ = std::max(scanned_, begin_);  // lines went out by the quick way
    if (open_ == left_open::cr) {
        if (begin_ == end_) return {{}, ended_ ? line_piece::kind::no_line : line_piece::kind::need_bytes};
        open_ = left_open::nothing;
        if (buffer_[begin_] == '\n') scanned_ = ++begin_;
    }
    const std::string_view rest(buffer_ + begin_, end_ - begin_);
    const std::size_t stop = line_end();
    if (stop != end_) {
        const std::string_view line(buffer_ + begin_, stop - begin_);
        open_ = buffer_[stop] == '\r' && stop + 1 == end_ ? left_open::cr : left_open::nothing;
        begin_ = open_ == left_open::cr ? end_ : past_line_end(stop);
        scanned_ = begin_;
        return {line, line_piece::kind::last};
    }
    scanned_ = end_;
    if (ended_) {
        if (rest.empty() && open_ != left_open::line) return {{}, line_piece::kind::no_line};
        begin_ = end_;
        open_ = left_open::nothing;
        return {rest, line_piece::kind::cut_short};
    }
    // A full buffer goes out as a piece, up to where a character may still be
    // cut short; otherwise more is read in place, so that a line that came
    // in two reads still goes out whole.
    if (rest.size() < capacity_) return {{}, line_piece::kind::need_bytes};
    const std::size_t whole = utf8::whole_characters_end(rest.data(), rest.size());
    begin_ += whole;
    open_ = left_open::line;
    return {rest.substr(0, whole), line_piece::kind::more};
}

}  // namespace dice_guess
