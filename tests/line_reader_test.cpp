/*
 * Tests a line reader that pulls bytes from a byte_source and hands each line to a sink in pieces.
 * chunked_bytes stands in for the input and feeds it a fixed number of bytes per read, so the
 * tests can place chunk edges anywhere. all_pieces and all_lines drive the reader to the end of
 * input and gather each line, either as the pieces it was handed or as joined text. The tests
 * check that CR, LF and CR LF each end a line, that ill-formed UTF-8 comes out as U+FFFD, how big
 * the pieces are, and how many reads the reader makes.
 */
#include "console/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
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
        // The smallest of the chunk size, the reader's capacity and what is left; once every byte
        // is given this is 0, and each such call still counts as a read.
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

// Keeps the pieces of one line.
struct piece_list {
    std::vector<std::string> pieces;
    void take(std::string_view piece) { pieces.emplace_back(piece); }
    std::string text() const {
        std::string out;
        for (const auto& piece : pieces) out += piece;
        return out;
    }
};

std::vector<piece_list> all_pieces(const std::string& bytes, std::size_t chunk, std::size_t block = 64) {
    chunked_bytes source(bytes, chunk);
    line_reader reader(source, block);
    std::vector<piece_list> lines;
    // line is reset after each line because piece_list only appends, so the next line would
    // otherwise start with the pieces of the one before.
    for (piece_list line; reader.next_line(line); line = {}) lines.push_back(line);
    piece_list after_end;
    // A call after the end must also fail and hand nothing, so the end of input is never reported
    // just once.
    EXPECT_FALSE(reader.next_line(after_end)) << "the end of input is reported for good";
    EXPECT_TRUE(after_end.pieces.empty());
    return lines;
}

std::vector<std::string> all_lines(const std::string& bytes, std::size_t chunk, std::size_t block = 64) {
    std::vector<std::string> lines;
    for (const auto& line : all_pieces(bytes, chunk, block)) lines.push_back(line.text());
    return lines;
}

std::optional<std::string> next_line(line_reader& reader) {
    piece_list line;
    if (!reader.next_line(line)) return std::nullopt;
    return line.text();
}

// The UTF-8 bytes of U+FFFD, the replacement character that each ill-formed sequence in the cases
// turns into.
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
        // Chunk sizes run from 1 up to one past the input's length, so the last one takes the
        // whole input in a single read with room to spare.
        for (std::size_t chunk = 1; chunk <= c.bytes.size() + 1; ++chunk) {
            EXPECT_EQ(all_lines(c.bytes, chunk), c.lines) << c.heading << ", chunks of " << chunk;
        }
    }
}

TEST(line_reader, hands_a_line_that_fits_the_buffer_as_one_piece_however_it_arrives) {
    // The lines are 8, 3 and 62 bytes long, all within the 64-byte buffer, so even a one-byte
    // chunk must not split them into pieces.
    const std::string bytes = "12345\xE2\x82\xAC\r\nyes\n" + std::string(60, ' ') + "\xD9\xA3\n";
    for (std::size_t chunk = 1; chunk <= bytes.size(); ++chunk) {
        for (const auto& line : all_pieces(bytes, chunk)) EXPECT_EQ(line.pieces.size(), 1u) << line.text();
    }
}

// A line of any length goes through a buffer of fixed size: in pieces no
// longer than the buffer, each whole characters, so that the text of the line
// is theirs in order.
TEST(line_reader, carries_lines_longer_than_a_block_in_pieces_of_whole_characters) {
    // 100 copies of 8 bytes make an 800-byte line; with a 16-byte buffer it has to come in many
    // pieces.
    const std::string long_line = repeat("12345\xE2\x82\xAC", 100);
    const std::string bytes = long_line + "\r" + long_line + "\r\n" + long_line;
    for (std::size_t chunk : {1, 7, 16, 64}) {
        const std::vector<piece_list> lines = all_pieces(bytes, chunk, 16);
        ASSERT_EQ(lines.size(), 3u);
        for (const auto& line : lines) {
            EXPECT_EQ(line.text(), long_line) << "chunks of " << chunk;
            EXPECT_GT(line.pieces.size(), 1u);
            for (const auto& piece : line.pieces) {
                EXPECT_LE(piece.size(), 16u);
                if (!piece.empty()) {
                    // 0xE2 is the first byte of the euro sign, so a piece ending in it would leave
                    // the rest of that character to the next piece.
                    EXPECT_NE(static_cast<unsigned char>(piece.back()), 0xE2);  // no character split
                }
            }
        }
    }
}

TEST(line_reader, hands_long_runs_of_ill_formed_bytes_in_few_pieces) {
    const std::string bytes = std::string(5000, '\xFF') + "3\n";
    for (std::size_t chunk : {7, 64}) {
        const std::vector<piece_list> lines = all_pieces(bytes, chunk, 64);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text(), repeat(fffd, 5000) + "3");
        // Each 0xFF becomes 3 bytes, so a 64-byte piece holds at most 21 replacements; the bound
        // of 724 allows about one piece per 7-byte read, not one per byte.
        EXPECT_LT(lines[0].pieces.size(), 5000u / 7 + 10);
    }
}

// A program that feeds "3\r" and waits for the answer must get it.
TEST(line_reader, ends_a_line_at_a_lone_cr_without_reading_on) {
    chunked_bytes source("3\r", 2);
    line_reader reader(source);
    // A line ending in CR is handed without a second read to look for an LF after it.
    EXPECT_EQ(next_line(reader), "3");
    EXPECT_EQ(source.reads, 1);
}

TEST(line_reader, reads_no_further_once_input_has_ended) {
    chunked_bytes source("yes", 3);
    line_reader reader(source);
    EXPECT_EQ(next_line(reader), "yes");
    EXPECT_FALSE(next_line(reader).has_value());
    EXPECT_FALSE(next_line(reader).has_value());
    // The first read gives "yes" and the second gives 0, which ends input; the third call must not
    // read again.
    EXPECT_EQ(source.reads, 2);
}

}  // namespace
}  // namespace dice_guess
