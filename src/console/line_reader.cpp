#include "console/line_reader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>

#include "text/utf8.h"

namespace dice_guess {
namespace {

// Whether the bytes are the start of a well-formed sequence that they cut short.
bool cut_short(const char* p, std::size_t n) {
    const utf8::lead_byte lead = utf8::classify_lead(static_cast<unsigned char>(p[0]));
    if (lead.length < 2 || n >= lead.length) return false;
    for (std::size_t i = 1; i < n; ++i) {
        if (!utf8::fits_continuation(lead, i, static_cast<unsigned char>(p[i]))) return false;
    }
    return true;
}

// A run of ill-formed bytes is handed out as one piece of U+FFFD from here.
constexpr std::size_t max_replacements = 1024;
constexpr auto replacements = [] {
    std::array<char, max_replacements * utf8::encoded_replacement_character.size()> text{};
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = utf8::encoded_replacement_character[i % utf8::encoded_replacement_character.size()];
    }
    return text;
}();

std::string_view replacement_text(std::size_t count) {
    return {replacements.data(), count * utf8::encoded_replacement_character.size()};
}

}  // namespace

line_reader::line_reader(byte_source& source, std::size_t block_size)
    : source_(source),
      buffer_(static_cast<char*>(std::malloc(std::max(block_size, min_block_size)))),
      capacity_(std::max(block_size, min_block_size)) {
    if (buffer_ == nullptr) throw std::bad_alloc();
}

line_reader::~line_reader() { std::free(buffer_); }

// Keeps the unread bytes, moved to the front, and reads more after them.
// False once input has ended. The caller leaves room: the unread bytes never
// fill the buffer here.
bool line_reader::read_more() {
    if (ended_) return false;
    if (begin_ != 0) {
        std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    const std::size_t got = source_.read_some(buffer_ + end_, capacity_ - end_);
    if (got == 0) ended_ = true;
    end_ += got;
    return got != 0;
}

// [begin_, at) is whole characters of a line that goes on.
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

// The bytes at begin_ are ill-formed: one U+FFFD for each maximal subpart,
// as many in a row as one piece holds.
line_piece line_reader::replacement_piece() {
    std::size_t count = 0;
    std::size_t pos = begin_;
    while (pos < end_ && count < max_replacements) {
        const auto b = static_cast<unsigned char>(buffer_[pos]);
        if (b < 0x80) break;
        if (utf8::classify_lead(b).length == 0) {  // a byte that starts nothing is a subpart alone
            ++pos;
            ++count;
            continue;
        }
        // A whole character here, or one that the buffer cuts short, ends the run.
        const std::string_view rest(buffer_ + pos, end_ - pos);
        const std::size_t one_character = rest.size() < 4 ? rest.size() : 4;
        if (utf8::clean_prefix(rest.data(), one_character) != 0 || cut_short(rest.data(), rest.size())) break;
        pos += utf8::decode_at(rest, 0).length;
        ++count;
    }
    begin_ = pos;
    line_started_ = true;
    return {replacement_text(count), line_piece::kind::more};
}

line_piece line_reader::next_piece() {
    if (skip_lf_) {
        if (begin_ == end_ && !read_more()) return {{}, line_piece::kind::no_line};
        skip_lf_ = false;
        if (buffer_[begin_] == '\n') ++begin_;
    }
    std::size_t scanned = begin_;  // [begin_, scanned) is well-formed and holds no line end
    for (;;) {
        scanned += utf8::clean_prefix(buffer_ + scanned, end_ - scanned);
        if (scanned != end_) {
            const char b = buffer_[scanned];
            if (b == '\n' || b == '\r') {
                const std::string_view text(buffer_ + begin_, scanned - begin_);
                skip_lf_ = b == '\r';
                begin_ = scanned + 1;
                return last_piece(text, false);
            }
            if (!cut_short(buffer_ + scanned, end_ - scanned)) {
                return scanned != begin_ ? piece_up_to(scanned) : replacement_piece();
            }
        }
        // Nothing decides the line yet. A full buffer goes out as a piece;
        // otherwise read on, in place, so that a line that came in two reads
        // still goes out whole.
        if (begin_ == 0 && end_ == capacity_) return piece_up_to(scanned);
        const std::size_t offset = scanned - begin_;
        const bool more = read_more();
        scanned = begin_ + offset;  // the bytes may have moved
        if (!more) {
            if (scanned != end_) {
                // A sequence cut short by the end: its U+FFFD ends the line.
                if (scanned != begin_) return piece_up_to(scanned);
                begin_ = end_;
                return last_piece(replacement_text(1), true);
            }
            if (begin_ == end_ && !line_started_) return {{}, line_piece::kind::no_line};
            const std::string_view text(buffer_ + begin_, end_ - begin_);
            begin_ = end_;
            return last_piece(text, true);
        }
    }
}

}  // namespace dice_guess
