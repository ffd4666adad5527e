#include "text/word_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <memory>

#include <cstring>
#include <random>
#include <string>

#include "text/utf8.h"

namespace dice_guess {
namespace {

// The byte loops that the word scans must equal, written plainly.
namespace plain {

template <unsigned char limit>
std::size_t first_below(const char* p) {
    std::size_t i = 0;
    while (i < 8 && static_cast<unsigned char>(p[i]) >= limit) ++i;
    return i;
}

const char* find_byte(const char* p, std::size_t n, char b) {
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] == b) return p + i;
    }
    return nullptr;
}

std::size_t repeat_run(const char* p, std::size_t n, const char* unit, std::size_t length) {
    std::size_t i = 0;
    while (n - i >= length && std::memcmp(p + i, unit, length) == 0) i += length;
    return i;
}

}  // namespace plain

// The word that a processor of the given byte order loads from 8 bytes.
template <std::endian order>
word_scan::word loaded(const std::string& bytes) {
    word_scan::word w = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const std::size_t shift = order == std::endian::little ? 8 * i : 8 * (7 - i);
        w |= word_scan::word{static_cast<unsigned char>(bytes[i])} << shift;
    }
    return w;
}

// The first of 8 bytes below the limit, as a processor of the given byte
// order finds it.
template <unsigned char limit, std::endian order>
std::size_t first_below_in(const std::string& bytes) {
    const word_scan::word marks = word_scan::below_marks<limit>(loaded<order>(bytes));
    return marks == 0 ? word_scan::word_size : word_scan::first_marked<order>(marks);
}

// Every byte value at every place of the word, with a byte below the limit
// (or just above it) after it, which must not hide it nor be found before it;
// in this processor's byte order and, from the words each would load, in
// both.
TEST(word_scan, first_below_finds_the_first_byte_below_the_limit) {
    for (int stray = 0; stray < 256; ++stray) {
        for (std::size_t at = 0; at <= 8; ++at) {
            for (const char later : {'\0', '\n', '\r', '\x0E', '\x7F', '\x80'}) {
                std::string word = "abcdefgh";
                if (at < 8) word[at] = static_cast<char>(stray);
                if (at + 2 < 8) word[at + 2] = later;
                ASSERT_EQ(word_scan::first_below<'\r' + 1>(word.data()), plain::first_below<'\r' + 1>(word.data()))
                    << "byte " << stray << " at " << at;
                ASSERT_EQ(word_scan::first_below<0x80>(word.data()), plain::first_below<0x80>(word.data()))
                    << "byte " << stray << " at " << at;
                for (const std::size_t found : {first_below_in<'\r' + 1, std::endian::little>(word),
                                                first_below_in<'\r' + 1, std::endian::big>(word)}) {
                    ASSERT_EQ(found, plain::first_below<'\r' + 1>(word.data())) << "byte " << stray << " at " << at;
                }
            }
        }
    }
}

// The exact marks, which processors that store the high byte first use: every
// byte value in every byte of the word.
TEST(word_scan, below_marks_marks_exactly_the_bytes_below_the_limit) {
    for (unsigned value = 0; value < 256; ++value) {
        for (unsigned place = 0; place < 8; ++place) {
            const word_scan::word v = (word_scan::every_byte('a') & ~(word_scan::word{0xFF} << (8 * place))) |
                                      word_scan::word{value} << (8 * place);
            const word_scan::word bit = word_scan::word{0x80} << (8 * place);
            EXPECT_EQ(word_scan::below_marks<'\r' + 1>(v), value <= '\r' ? bit : 0) << value << " at " << place;
            EXPECT_EQ(word_scan::below_marks<1>(v), value < 1 ? bit : 0) << value << " at " << place;
        }
    }
}

// The byte sought at every place of texts of every length up to past two
// steps of four words, with bytes one bit away from it before it (which a
// word test could take for it), and a second one after it; each text in a
// block of its own size, so that the sanitizer sees a read past its end.
TEST(word_scan, find_byte_finds_the_first_of_the_byte) {
    for (const char b : {'\n', '\r', '\0', '\x80', '\xFF'}) {
        for (std::size_t n = 0; n <= 80; ++n) {
            for (std::size_t at = 0; at <= n; ++at) {
                const std::unique_ptr<char[]> text(new char[n]);
                std::fill_n(text.get(), n, static_cast<char>(b ^ 1));
                for (std::size_t i = 0; i < at; i += 2) text[i] = static_cast<char>(b ^ 0x80);
                if (at < n) text[at] = b;
                if (at + 3 < n) text[at + 3] = b;
                ASSERT_EQ(word_scan::find_byte(text.get(), n, b), plain::find_byte(text.get(), n, b))
                    << "byte " << int{static_cast<unsigned char>(b)} << " at " << at << " of " << n;
            }
        }
    }
}

// Units of each length, among them white space and digits of other scripts,
// in runs of every length around the steps, broken by a byte, by another
// unit or by a unit cut short at every place.
TEST(word_scan, repeat_run_takes_whole_repeats_of_the_unit) {
    for (const std::string unit : {" ", "0", "\xC2\xA0", "\xE3\x80\x80", "\xE0\xA5\xA6", "\xF0\x9D\x9F\x8E"}) {
        for (std::size_t count = 0; count <= 130; ++count) {
            std::string run;
            for (std::size_t i = 0; i < count; ++i) run += unit;
            // The run as it is, cut anywhere, and changed at every byte.
            for (std::size_t n = 0; n <= run.size(); ++n) {
                ASSERT_EQ(word_scan::repeat_run(run.data(), n, unit.data(), unit.size()),
                          plain::repeat_run(run.data(), n, unit.data(), unit.size()));
            }
            for (std::size_t at = 0; at < run.size(); ++at) {
                for (const char stray : {'\x00', '\x20', '\x30', '\x80', '\xA1', '\xFF'}) {
                    std::string text = run;
                    if (text[at] == stray) continue;
                    text[at] = stray;
                    ASSERT_EQ(word_scan::repeat_run(text.data(), text.size(), unit.data(), unit.size()),
                              plain::repeat_run(text.data(), text.size(), unit.data(), unit.size()))
                        << "unit of " << unit.size() << ", " << count << " of them, changed at " << at;
                }
            }
            // A unit cut short, which puts the units after it out of step.
            for (std::size_t at = 0; at < count; ++at) {
                for (std::size_t kept = 1; kept < unit.size(); ++kept) {
                    const std::string text = run.substr(0, at * unit.size()) + unit.substr(0, kept) +
                                             run.substr(at * unit.size());
                    ASSERT_EQ(word_scan::repeat_run(text.data(), text.size(), unit.data(), unit.size()),
                              plain::repeat_run(text.data(), text.size(), unit.data(), unit.size()))
                        << "unit of " << unit.size() << ", " << count << " of them, " << at << " cut to " << kept;
                }
            }
        }
    }
}

// The unit just before the text, as the number reader passes it, so that
// bytes read past the unit are the text's own; after the units that are
// taken one at a time, the unit's bytes in another order (each doubled,
// turned round, reversed), which a period laid out wrong would match.
TEST(word_scan, repeat_run_lays_the_unit_end_to_end_in_order) {
    for (const std::string unit : {"\xC2\xA0", "\xE3\x80\x80", "\xE0\xA5\xA6", "\xF0\x9D\x9F\x8E"}) {
        std::string doubled, turned, reversed(unit.rbegin(), unit.rend());
        for (const char b : unit) doubled.append(2, b);
        turned = unit.substr(1) + unit[0];
        for (const std::string& other : {doubled, turned, reversed}) {
            for (std::size_t units = 1; units <= 40; ++units) {
                std::string text;
                for (std::size_t i = 0; i < units; ++i) text += unit;
                for (std::size_t i = 0; i < 24; ++i) text += other;  // three words' worth at least
                text += "3";
                const char* const p = text.data() + unit.size();
                const std::size_t n = text.size() - unit.size();
                ASSERT_EQ(word_scan::repeat_run(p, n, text.data(), unit.size()),
                          plain::repeat_run(p, n, text.data(), unit.size()))
                    << "unit of " << unit.size() << ", " << units << " of them";
            }
        }
    }
}

// Random text over a small alphabet, so that long runs come often.
TEST(word_scan, every_scan_agrees_with_its_plain_loop_on_random_text) {
    std::mt19937 random(20261215);
    const std::string alphabet[] = {"0", "9", " ", "\n", "\r", "\xE3\x80\x80", "a", "\xFF"};
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const std::size_t pieces = random() % 300;
        const std::size_t favourite = random() % 8;
        for (std::size_t i = 0; i < pieces; ++i) text += alphabet[random() % 16 < 14 ? favourite : random() % 8];
        text += std::string(8, 'x');  // room for a word from any place
        const std::size_t n = text.size() - 8;
        for (std::size_t at = 0; at < n; at += 1 + random() % 7) {
            ASSERT_EQ(word_scan::first_below<'\r' + 1>(text.data() + at), plain::first_below<'\r' + 1>(text.data() + at));
            for (const char b : {'\n', '\r', '0'}) {
                ASSERT_EQ(word_scan::find_byte(text.data() + at, n - at, b), plain::find_byte(text.data() + at, n - at, b));
            }
            const std::size_t length = 1 + random() % 4;
            if (n - at >= length) {
                ASSERT_EQ(word_scan::repeat_run(text.data() + at + length, n - at - length, text.data() + at, length),
                          plain::repeat_run(text.data() + at + length, n - at - length, text.data() + at, length));
            }
        }
    }
}

// Each case in a heap block of its own size, so that the sanitizers see a
// read before it.
TEST(utf8, whole_characters_end_backs_off_only_over_a_character_cut_short) {
    const struct {
        std::string bytes;
        std::size_t end;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"a\xC3", 1},                    // a lead byte whose character may come
        {"\xC3", 0},
        {"\xE2\x82", 0},
        {"a\xE2\x82", 1},
        {"a\xF0\x9F\x98", 1},
        {"a\xC3\xA9", 3},                // whole
        {"a\xE2\x82\xAC", 4},
        {"a\xF0\x9F\x98\x80", 5},
        {"a\xC3\xA9\xA9", 4},            // a stray continuation byte is no start
        {"\x80\x80\x80\x80", 4},
        {"\x80\x80", 2},                 // nor is anything before the bytes
        {"a\xFF", 2},                    // nor a byte that starts nothing
        {"a\xC0", 2},
        {"\xF0\x9F\x98\x80\x80", 5},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<char[]> bytes(new char[c.bytes.size()]);
        std::memcpy(bytes.get(), c.bytes.data(), c.bytes.size());
        EXPECT_EQ(utf8::whole_characters_end(bytes.get(), c.bytes.size()), c.end) << c.bytes;
    }
}

}  // namespace
}  // namespace dice_guess
