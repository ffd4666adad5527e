#include "console/line_reader.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "console/utf8.h"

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

}  // namespace

line_reader::line_reader(byte_source& source, std::size_t block_size)
    : source_(source),
      buffer_(static_cast<char*>(std::malloc(block_size))),
      capacity_(block_size) {
    if (buffer_ == nullptr) throw std::bad_alloc();
}

line_reader::~line_reader() { std::free(buffer_); }

// Keeps the unread bytes, moved to the front, and reads more after them; the
// buffer doubles when they fill half of it. False once input has ended.
bool line_reader::read_more() {
    if (ended_) return false;
    if (begin_ != 0) {
        std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (capacity_ - end_ == 0 || capacity_ - end_ < capacity_ / 2) {
        // realloc moves a large buffer by remapping its pages, not by copying.
        char* grown = static_cast<char*>(std::realloc(buffer_, capacity_ * 2));
        if (grown == nullptr) throw std::bad_alloc();
        buffer_ = grown;
        capacity_ *= 2;
    }
    const std::size_t got = source_.read_some(buffer_ + end_, capacity_ - end_);
    if (got == 0) ended_ = true;
    end_ += got;
    return got != 0;
}

// Takes the line end at `at`; an LF right after a CR belongs to it.
void line_reader::take_line_end(std::size_t at) {
    skip_lf_ = buffer_[at] == '\r';
    begin_ = at + 1;
}

// The line is [begin_, at) and its terminator is at `at`.
std::string_view line_reader::end_line_at(std::size_t at) {
    const std::string_view line(buffer_ + begin_, at - begin_);
    take_line_end(at);
    return line;
}

[[gnu::noinline]] std::optional<std::string_view> line_reader::next_line_slowly() {
    if (skip_lf_) {
        if (begin_ == end_ && !read_more()) return std::nullopt;
        skip_lf_ = false;
        if (buffer_[begin_] == '\n') ++begin_;
    }
    std::size_t scanned = begin_;  // [begin_, scanned) is well-formed and holds no line end
    for (;;) {
        scanned += utf8::clean_prefix(buffer_ + scanned, end_ - scanned);
        if (scanned != end_) {
            const char b = buffer_[scanned];
            if (b == '\n' || b == '\r') return end_line_at(scanned);
            if (!cut_short(buffer_ + scanned, end_ - scanned)) return repair_line(scanned);
        }
        const std::size_t offset = scanned - begin_;
        const bool more = read_more();
        scanned = begin_ + offset;  // the bytes may have moved
        if (!more) {
            if (begin_ == end_) return std::nullopt;
            if (scanned != end_) return repair_line(scanned);  // a sequence cut short by the end
            const std::string_view line(buffer_ + begin_, end_ - begin_);
            begin_ = end_;
            return line;
        }
    }
}

// Finishes a line whose bytes from `scanned` on are ill-formed, or cut short
// by the end of input, in repaired_.
std::string_view line_reader::repair_line(std::size_t scanned) {
    repaired_.assign(buffer_ + begin_, scanned - begin_);
    std::size_t pos = scanned;
    for (;;) {
        const std::size_t run = utf8::clean_prefix(buffer_ + pos, end_ - pos);
        repaired_.append(buffer_ + pos, run);
        pos += run;
        if (pos != end_) {
            const char b = buffer_[pos];
            if (b == '\n' || b == '\r') {
                take_line_end(pos);
                return repaired_;
            }
            if (!cut_short(buffer_ + pos, end_ - pos)) {
                // One U+FFFD for the maximal ill-formed subpart.
                repaired_ += utf8::encoded_replacement_character;
                pos += utf8::decode_at(std::string_view(buffer_ + pos, end_ - pos), 0).length;
                continue;
            }
        }
        begin_ = pos;  // what is left to decide, kept for the next read
        if (!read_more()) {
            if (begin_ != end_) repaired_ += utf8::encoded_replacement_character;  // cut short by the end
            begin_ = end_;
            return repaired_;
        }
        pos = begin_;
    }
}

}  // namespace dice_guess
