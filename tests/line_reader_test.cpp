#include "console/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace dice_guess {
namespace {

// Delivers fixed bytes in chunks of a given size, counting the reads.
class chunked_bytes final : public byte_source {
public:
    chunked_bytes(std::string bytes, std::size_t chunk) : bytes_(std::move(bytes)), chunk_(chunk) {}

    std::size_t read_some(char* buffer, std::size_t capacity) override {
        ++reads;
        const std::size_t n = std::min({chunk_, capacity, bytes_.size() - offset_});
        std::copy_n(bytes_.data() + offset_, n, buffer);
        offset_ += n;
        return n;
    }

    int reads = 0;

private:
    std::string bytes_;
    std::size_t offset_ = 0;
    std::size_t chunk_;
};

std::vector<std::string> all_lines(const std::string& bytes, std::size_t chunk, std::size_t block = 64) {
    chunked_bytes source(bytes, chunk);
    line_reader reader(source, block);
    std::vector<std::string> lines;
    while (auto line = reader.next_line()) lines.emplace_back(*line);
    EXPECT_FALSE(reader.next_line().has_value()) << "the end of input is reported for good";
    return lines;
}

const std::string fffd = "\xEF\xBF\xBD";

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct lines_case {
    const char* heading;
    std::string bytes;
    std::vector<std::string> lines;
};

// Every case holds for every chunk size, so a chunk edge falls inside every
// multi-byte sequence and between every CR and LF.
TEST(line_reader, splits_and_decodes_whatever_the_chunks) {
    const lines_case cases[] = {
        {"no input", "", {}},
        {"LF", "4\nyes\n", {"4", "yes"}},
        {"CR LF", "4\r\nyes\r\n", {"4", "yes"}},
        {"lone CR", "4\ryes\r", {"4", "yes"}},
        {"empty lines", "\n\r\n\r\n", {"", "", ""}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"LF CR", "a\n\rb", {"a", "", "b"}},
        {"last line cut short", "yes\nno", {"yes", "no"}},
        {"white space kept", " \t3 \v\f", {" \t3 \v\f"}},
        {"NUL is a character", std::string("3\0\n\0", 4), {std::string("3\0", 2), std::string("\0", 1)}},
        {"well-formed", "\xC2\xA0\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF\n",
         {"\xC2\xA0\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF"}},
        {"stray continuation bytes", "\x80\xBF" "3", {fffd + fffd + "3"}},
        {"bytes that start nothing", "\xC0\xC1\xF5\xFF", {repeat(fffd, 4)}},
        {"overlong two bytes", "\xC0\xAF", {repeat(fffd, 2)}},
        {"overlong three bytes", "\xE0\x80\xAF", {repeat(fffd, 3)}},
        {"overlong four bytes", "\xF0\x80\x80\xAF", {repeat(fffd, 4)}},
        {"surrogate", "\xED\xA0\x80", {repeat(fffd, 3)}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {repeat(fffd, 4)}},
        {"cut short by the end", "\xF1\x80", {fffd}},
        {"cut short by a character", "\xE2\x82" "3\xF0\x9F\x98" "4", {fffd + "3" + fffd + "4"}},
        {"cut short by a line end", "\xE2\x82\n\xF0\x9F\r\n", {fffd, fffd}},
        {"cut short, then a lead byte", "\xE2\xE2\x82\xAC", {fffd + "\xE2\x82\xAC"}},
    };
    for (const auto& c : cases) {
        for (std::size_t chunk = 1; chunk <= c.bytes.size() + 1; ++chunk) {
            EXPECT_EQ(all_lines(c.bytes, chunk), c.lines) << c.heading << ", chunks of " << chunk;
        }
    }
}

TEST(line_reader, carries_lines_longer_than_a_block) {
    const std::string long_line = repeat("12345\xE2\x82\xAC", 100);
    const std::string bytes = long_line + "\r" + long_line + "\r\n" + long_line;
    for (std::size_t chunk : {1, 7, 16, 64}) {
        EXPECT_EQ(all_lines(bytes, chunk, 16), std::vector<std::string>(3, long_line)) << "chunks of " << chunk;
    }
}

// A program that feeds "3\r" and waits for the answer must get it.
TEST(line_reader, ends_a_line_at_a_lone_cr_without_reading_on) {
    chunked_bytes source("3\r", 2);
    line_reader reader(source);
    EXPECT_EQ(reader.next_line(), "3");
    EXPECT_EQ(source.reads, 1);
}

TEST(line_reader, reads_no_further_once_input_has_ended) {
    chunked_bytes source("yes", 3);
    line_reader reader(source);
    EXPECT_EQ(reader.next_line(), "yes");
    EXPECT_FALSE(reader.next_line().has_value());
    EXPECT_FALSE(reader.next_line().has_value());
    EXPECT_EQ(source.reads, 2);
}

}  // namespace
}  // namespace dice_guess
