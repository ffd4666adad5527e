#include "console/line_reader.h"

#include <algorithm>
#include <cstring>

#include "console/ascii_scan.h"
#include "console/utf8.h"

namespace dice_guess {

line_reader::line_reader(byte_source& source, std::size_t block_size)
    : source_(source), block_(new char[block_size]), block_size_(block_size) {}

bool line_reader::refill() {
    if (ended_) return false;
    begin_ = 0;
    end_ = source_.read_some(block_.get(), block_size_);
    if (end_ == 0) ended_ = true;
    return end_ != 0;
}

// Continues a sequence that the last block cut short, one byte at a time.
void line_reader::take_continuation() {
    const utf8::lead_byte lead = utf8::classify_lead(static_cast<unsigned char>(partial_[0]));
    const auto b = static_cast<unsigned char>(block_[begin_]);
    if (!utf8::fits_continuation(lead, partial_length_, b)) {
        line_ += utf8::encoded_replacement_character;  // b starts afresh
        partial_length_ = 0;
        return;
    }
    partial_[partial_length_++] = static_cast<char>(b);
    ++begin_;
    if (partial_length_ == lead.length) {
        line_.append(partial_, partial_length_);
        partial_length_ = 0;
    }
}

// Takes the sequence whose first byte (0x80 or above) is at `at`.
void line_reader::take_multibyte(std::size_t at) {
    const char* p = block_.get();
    const utf8::lead_byte lead = utf8::classify_lead(static_cast<unsigned char>(p[at]));
    line_started_ = true;
    std::size_t i = 1;
    if (lead.length != 0) {
        for (; i < lead.length; ++i) {
            if (at + i == end_) {  // the block ends inside the sequence
                partial_length_ = i;
                std::memcpy(partial_, p + at, std::min(i, sizeof partial_));
                begin_ = end_;
                return;
            }
            if (!utf8::fits_continuation(lead, i, static_cast<unsigned char>(p[at + i]))) break;
        }
        if (i == lead.length) {
            line_.append(p + at, i);
            begin_ = at + i;
            return;
        }
    }
    line_ += utf8::encoded_replacement_character;
    begin_ = at + i;
}

[[gnu::noinline]] std::optional<std::string_view> line_reader::next_line_slowly() {
    line_.clear();
    line_started_ = false;
    for (;;) {
        if (begin_ == end_ && !refill()) {
            if (partial_length_ != 0) {
                line_ += utf8::encoded_replacement_character;
                partial_length_ = 0;
                line_started_ = true;
            }
            if (!line_started_) return std::nullopt;
            return std::string_view(line_);
        }
        if (skip_lf_) {
            skip_lf_ = false;
            if (block_[begin_] == '\n') ++begin_;
            continue;
        }
        if (partial_length_ != 0) {
            take_continuation();
            continue;
        }
        const char* p = block_.get();
        const std::size_t start = begin_;
        const std::size_t stop = start + utf8::clean_prefix(p + start, end_ - start);
        if (stop != end_ && (p[stop] == '\n' || p[stop] == '\r')) {
            begin_ = stop + 1;
            skip_lf_ = p[stop] == '\r';
            // A line that lies whole and well-formed in the block is shown where it is.
            if (!line_started_) return std::string_view(p + start, stop - start);
            line_.append(p + start, stop - start);
            return std::string_view(line_);
        }
        line_.append(p + start, stop - start);
        line_started_ = line_started_ || stop != start;
        begin_ = stop;
        // What stopped the scan short of the block's end is ill-formed, or a
        // sequence that the block's end cuts short.
        if (stop != end_) take_multibyte(stop);
    }
}

}  // namespace dice_guess
