#include "console/line_splitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "text/utf8.h"
#include "text_support.h"

namespace dice_guess {
namespace {

using test::repeat;

// Fixed bytes fed to a splitter over its own buffer of `block` bytes, in
// chunks of a given size, as the console feeds it what each read gives;
// counting the reads.
struct reader_over {
    reader_over(std::string bytes, std::size_t chunk, std::size_t block = 64)
        : bytes(std::move(bytes)), chunk(chunk), buffer(block), splitter(buffer) {}

    // Hands the next line to `line`, piece by piece; false, with nothing
    // handed, once input has ended.
    template <class Sink>
    bool next_line(Sink& line) {
        for (;;) {
            const line_piece piece = splitter.next();
            switch (piece.what) {
                case line_piece::kind::need_bytes: {
                    ++reads;
                    const std::span<char> room = splitter.room();
                    EXPECT_FALSE(room.empty());
                    const std::size_t n = std::min({chunk, room.size(), bytes.size() - offset});
                    std::copy_n(bytes.data() + offset, n, room.data());
                    offset += n;
                    splitter.added(n);
                    continue;
                }
                case line_piece::kind::no_line: EXPECT_TRUE(piece.text.empty()); return false;
                case line_piece::kind::more: line.take(piece.text); continue;
                case line_piece::kind::last: line.take(piece.text); return true;
                case line_piece::kind::cut_short:
                    line.take(piece.text);
                    line.cut_short = true;
                    return true;
            }
        }
    }

    std::string bytes;
    std::size_t chunk;
    std::size_t offset = 0;
    int reads = 0;
    std::vector<char> buffer;
    line_splitter splitter;
};

// Keeps the pieces of one line, and whether the end of input cut it short.
struct piece_list {
    std::vector<std::string> pieces;
    bool cut_short = false;
    void take(std::string_view piece) { pieces.emplace_back(piece); }
    std::string text() const {
        std::string out;
        for (const auto& piece : pieces) out += piece;
        return out;
    }
};

std::vector<piece_list> all_pieces(const std::string& bytes, std::size_t chunk, std::size_t block = 64) {
    reader_over over(bytes, chunk, block);
    std::vector<piece_list> lines;
    for (piece_list line; over.next_line(line); line = {}) lines.push_back(line);
    piece_list after_end;
    EXPECT_FALSE(over.next_line(after_end)) << "the end of input is reported for good";
    EXPECT_TRUE(after_end.pieces.empty());
    return lines;
}

// The lines, and those that the end of input cut short marked with a last
// "<cut>".
std::vector<std::string> all_lines(const std::string& bytes, std::size_t chunk, std::size_t block = 64) {
    std::vector<std::string> lines;
    for (const auto& line : all_pieces(bytes, chunk, block)) {
        lines.push_back(line.text() + (line.cut_short ? "<cut>" : ""));
    }
    return lines;
}

std::optional<std::string> next_line(reader_over& over) {
    piece_list line;
    if (!over.next_line(line)) return std::nullopt;
    return line.text();
}

// The lines of text whose line ends are LF alone.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

struct lines_case {
    const char* heading;
    std::string bytes;
    std::vector<std::string> lines;
};

// Every case holds for every chunk size, so a chunk edge falls inside every
// multi-byte sequence and between every CR and LF; and with a buffer of two
// words or more, where a short line is found a word at a time, and with one
// smaller than a word. A line that the end of input cut short, and no other, is marked
// "<cut>".
TEST(line_splitter, splits_lines_whatever_the_chunks_and_passes_their_bytes_on) {
    const lines_case cases[] = {
        {"no input", "", {}},
        {"LF", "4\nyes\n", {"4", "yes"}},
        {"CR LF", "4\r\nyes\r\n", {"4", "yes"}},
        {"lone CR", "4\ryes\r", {"4", "yes"}},
        {"empty lines", "\n\r\n\r\n", {"", "", ""}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b<cut>"}},
        {"an empty line after a CR LF", "a\r\n\nb", {"a", "", "b<cut>"}},
        {"LF CR", "a\n\rb", {"a", "", "b<cut>"}},
        {"CR at the end of a word", "1234567\r\n8\r9", {"1234567", "8", "9<cut>"}},
        {"line end just past a word", "12345678\n123456789\r\n", {"12345678", "123456789"}},
        // After a first line, the rest lies in the buffer when the next line
        // starts, where a word is tested at once: each kind of line end there.
        {"LF in a word", "x\n4\nyes\n12345678", {"x", "4", "yes", "12345678<cut>"}},
        {"CR LF in a word", "x\n4\r\nyes\r\n12345678", {"x", "4", "yes", "12345678<cut>"}},
        {"lone CR in a word", "x\n4\ryes\r1234567", {"x", "4", "yes", "1234567<cut>"}},
        {"CR LF at the end of a word", "x\n1234567\r\n8\r9", {"x", "1234567", "8", "9<cut>"}},
        {"CR last of what is read", "x\n1234567\r", {"x", "1234567"}},
        // The first word's line end decides, whatever the second word holds.
        {"line ends in both words", "x\n3\n4\nabcdef\nghijkl\n", {"x", "3", "4", "abcdef", "ghijkl"}},
        {"line ends in the second word", "x\n123456789\n123456789012\r\n12345678901234\r123456789012345\n1234567890123456\n",
         {"x", "123456789", "123456789012", "12345678901234", "123456789012345", "1234567890123456"}},
        {"CR last of the second word", "x\n123456789012345\r\n1234567890123456\r", {"x", "123456789012345", "1234567890123456"}},
        // A CR just past two words, the last byte of a read (chunks of 19),
        // and the LF that belongs to it in the next.
        {"CR past two words and its LF", "x\n1234567890123456\r\ny", {"x", "1234567890123456", "y<cut>"}},
        {"a tab before the line end", "x\n \t3\t\n\t\r\n", {"x", " \t3\t", "\t"}},
        {"lone CRs before an LF far on", repeat("yes\r", 20) + "no\n", lines_of(repeat("yes\n", 20) + "no")},
        {"last line cut short", "yes\nno", {"yes", "no<cut>"}},
        {"white space kept", " \t3 \v\f", {" \t3 \v\f<cut>"}},
        {"NUL is a character", std::string("3\0\n\0", 4), {std::string("3\0", 2), std::string("\0<cut>", 6)}},
        {"well-formed", "\xC2\xA0\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF\n",
         {"\xC2\xA0\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF"}},
        {"ill-formed bytes as they came", "\x80\xBF" "3\n\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\xFF",
         {"\x80\xBF" "3", "\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\xFF<cut>"}},
        {"cut short by a line end", "\xE2\x82\n\xF0\x9F\r\n\xF1\x80", {"\xE2\x82", "\xF0\x9F", "\xF1\x80<cut>"}},
        {"a long line with line ends of both kinds", repeat("x", 200) + "\r\n" + repeat("y", 100) + "\r",
         {repeat("x", 200), repeat("y", 100)}},
    };
    for (const auto& c : cases) {
        for (const std::size_t block : {64, 5}) {
            for (std::size_t chunk = 1; chunk <= c.bytes.size() + 1; ++chunk) {
                EXPECT_EQ(all_lines(c.bytes, chunk, block), c.lines)
                    << c.heading << ", chunks of " << chunk << ", buffer of " << block;
            }
        }
    }
}

TEST(line_splitter, hands_a_line_that_fits_the_buffer_as_one_piece_however_it_arrives) {
    const std::string bytes = "12345\xE2\x82\xAC\r\nyes\n" + std::string(60, ' ') + "\xD9\xA3\n4\n";
    for (std::size_t chunk = 1; chunk <= bytes.size(); ++chunk) {
        for (const auto& line : all_pieces(bytes, chunk)) EXPECT_EQ(line.pieces.size(), 1u) << line.text();
    }
}

// Whether the bytes on either side of `cut` make a well-formed character.
bool splits_a_character(const std::string& line, std::size_t cut) {
    for (std::size_t start = cut >= 3 ? cut - 3 : 0; start < cut; ++start) {
        for (std::size_t length = cut - start + 1; length <= 4 && start + length <= line.size(); ++length) {
            const utf8::decoded c = utf8::decode(line.data() + start, length);
            if (c.length == length && c.code_point != utf8::replacement_character) return true;
        }
    }
    return false;
}

// A line of any length goes through a buffer of fixed size: in pieces no
// longer than the buffer, none splitting a character, so that the bytes of
// the line are theirs in order.
TEST(line_splitter, carries_lines_longer_than_the_buffer_in_pieces_that_split_no_character) {
    const std::string text = "12\xE2\x82\xAC" "3\xF0\x9F\x98\x80\xD9\xA3";
    for (const std::string& long_line : {repeat(text, 40), repeat("\xFF" + text, 40)}) {
        const std::string bytes = long_line + "\r" + long_line + "\r\n" + long_line;
        for (const std::size_t block : {4, 5, 16}) {
            for (std::size_t chunk : {1, 3, 7, 16, 64}) {
                const std::vector<piece_list> lines = all_pieces(bytes, chunk, block);
                ASSERT_EQ(lines.size(), 3u);
                for (const auto& line : lines) {
                    EXPECT_EQ(line.text(), long_line) << "chunks of " << chunk << ", buffer of " << block;
                    EXPECT_GT(line.pieces.size(), 1u);
                    std::size_t cut = 0;
                    for (const auto& piece : line.pieces) {
                        EXPECT_LE(piece.size(), block);
                        cut += piece.size();
                        EXPECT_FALSE(splits_a_character(long_line, cut)) << "cut at " << cut;
                    }
                }
            }
        }
    }
}

// A program that feeds "3\r" and waits for the answer must get it.
TEST(line_splitter, ends_a_line_at_a_lone_cr_without_reading_on) {
    for (const std::string bytes : {"3\r", "1234567\r", "123456789\r"}) {
        reader_over over(bytes, bytes.size());
        EXPECT_EQ(next_line(over), bytes.substr(0, bytes.size() - 1));
        EXPECT_EQ(over.reads, 1);
    }
}

TEST(line_splitter, reads_no_further_once_input_has_ended) {
    reader_over over("yes", 3);
    EXPECT_EQ(next_line(over), "yes");
    EXPECT_FALSE(next_line(over).has_value());
    EXPECT_FALSE(next_line(over).has_value());
    EXPECT_EQ(over.reads, 2);
}

}  // namespace
}  // namespace dice_guess
