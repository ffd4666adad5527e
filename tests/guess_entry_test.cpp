#include "game/guess_entry.h"

#include <gtest/gtest.h>

#include "text_support.h"

#include <string>
#include <vector>

namespace dice_guess {
namespace {

using test::repeat;
using test::bytes;

// Zeros of two-, three- and four-byte decades, and the three of each.
const std::string arabic_zero = bytes(u8"\u0660"), arabic_three = bytes(u8"\u0663");
const std::string devanagari_zero = bytes(u8"\u0966"), devanagari_three = bytes(u8"\u0969");
const std::string math_zero = bytes(u8"\U0001D7CE"), math_three = bytes(u8"\U0001D7D1");

struct verdict_case {
    std::string entry;
    guess_verdict expected;
};

void PrintTo(const verdict_case& c, std::ostream* os) { *os << '"' << c.entry.substr(0, 40) << '"'; }

// Where a piece of an entry may end: before every byte that continues no
// sequence. A long entry is cut near its ends, where its limits lie, and at a
// spread of places between.
std::vector<std::size_t> cuts_of(const std::string& entry) {
    std::vector<std::size_t> cuts;
    for (std::size_t i = 1; i < entry.size(); ++i) {
        if ((static_cast<unsigned char>(entry[i]) & 0xC0) != 0x80) cuts.push_back(i);
    }
    if (cuts.size() <= 200) return cuts;
    std::vector<std::size_t> some;
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        if (k < 60 || k + 60 >= cuts.size() || k % 97 == 0) some.push_back(cuts[k]);
    }
    return some;
}

// The entry handed to a reader in pieces that end at `cuts`, ascending.
template <class Reader>
Reader read_in_pieces(const std::string& entry, std::initializer_list<std::size_t> cuts) {
    Reader reader;
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
        reader.take(std::string_view(entry).substr(from, cut - from));
        from = cut;
    }
    reader.take(std::string_view(entry).substr(from));
    return reader;
}

// Every way of cutting the entry in two, and a spread of ways in three, with
// the check for each.
template <class Check>
void for_each_cutting(const std::string& entry, Check check) {
    check({});
    const std::vector<std::size_t> cuts = cuts_of(entry);
    for (const std::size_t a : cuts) check({a});
    const std::size_t stride = cuts.size() <= 30 ? 1 : cuts.size() / 30;
    for (std::size_t i = 0; i < cuts.size(); i += stride) {
        for (std::size_t j = i + 1; j < cuts.size(); j += stride) check({cuts[i], cuts[j]});
    }
}

class judged_against_three : public testing::TestWithParam<verdict_case> {};

TEST_P(judged_against_three, gives_the_verdict_whole_and_in_pieces) {
    const verdict_case& c = GetParam();
    EXPECT_EQ(judge_guess(c.entry, 3), c.expected);
    for_each_cutting(c.entry, [&](std::initializer_list<std::size_t> cuts) {
        ASSERT_EQ(read_in_pieces<guess_reader>(c.entry, cuts).verdict(3), c.expected)
            << "cut at " << testing::PrintToString(std::vector<std::size_t>(cuts));
    });
}

using enum guess_verdict;

INSTANTIATE_TEST_SUITE_P(won, judged_against_three, testing::Values(
    verdict_case{"3", won}, verdict_case{"+3", won}, verdict_case{"03", won}, verdict_case{"0_3", won},
    verdict_case{" \t3\t ", won}, verdict_case{"\v\f3\r\n", won},
    verdict_case{bytes(u8"3\u00A0"), won},              // no-break space
    verdict_case{bytes(u8"\u3000\u20033\u0085"), won},  // ideographic space, em space, next line
    verdict_case{bytes(u8"\u1680\u2028\u2029\u202F\u205F3"), won},
    verdict_case{bytes(u8"\u0663"), won},   // Arabic-Indic
    verdict_case{bytes(u8"\u06F3"), won},   // extended Arabic-Indic
    verdict_case{bytes(u8"\u0969"), won},   // Devanagari
    verdict_case{bytes(u8"\uFF13"), won},   // full-width
    verdict_case{bytes(u8"\U0001D7D1"), won},  // mathematical bold, first decade of a long run
    verdict_case{bytes(u8"\U0001D7F9"), won},  // mathematical monospace, last decade of it
    verdict_case{bytes(u8"\U000116DD"), won},  // second decade of the other long run
    verdict_case{bytes(u8"\U00011DE3"), won},  // a script new in recent Unicode versions
    verdict_case{bytes(u8"+\u0660\u0663"), won},
    verdict_case{std::string(4299, '0') + "3", won},
    verdict_case{repeat(arabic_zero, 4299) + arabic_three, won},
    verdict_case{repeat(devanagari_zero, 4299) + devanagari_three, won},
    verdict_case{repeat(math_zero, 4299) + math_three, won},
    verdict_case{repeat(devanagari_zero, 2000) + "_" + repeat(devanagari_zero, 2299) + devanagari_three, won},
    verdict_case{arabic_zero + "_" + devanagari_zero + "0" + math_three, won},
    // Long runs of one space or one zero, taken a word at a time.
    verdict_case{repeat(bytes(u8"\u3000"), 100) + "3" + repeat(bytes(u8"\u3000"), 100), won},
    verdict_case{repeat(bytes(u8"\u00A0"), 101) + "3" + repeat(" ", 200), won},
    verdict_case{repeat(" \t", 60) + repeat("0", 100) + "3", won},
    verdict_case{repeat(bytes(u8"\uFF10"), 4299) + bytes(u8"\uFF13"), won}));

INSTANTIATE_TEST_SUITE_P(lost, judged_against_three, testing::Values(
    verdict_case{"1", lost}, verdict_case{"2", lost}, verdict_case{"4", lost}, verdict_case{"5", lost},
    verdict_case{"6", lost}, verdict_case{"+06", lost}, verdict_case{bytes(u8"\u0966\u0966\u096C"), lost}));

INSTANTIATE_TEST_SUITE_P(out_of_range, judged_against_three, testing::Values(
    verdict_case{"0", out_of_range}, verdict_case{"-0", out_of_range}, verdict_case{"-00", out_of_range},
    verdict_case{"+0", out_of_range}, verdict_case{"00", out_of_range}, verdict_case{"0_0", out_of_range},
    verdict_case{"7", out_of_range}, verdict_case{"9", out_of_range}, verdict_case{"10", out_of_range},
    verdict_case{"1_0", out_of_range}, verdict_case{"13", out_of_range}, verdict_case{"30", out_of_range},
    verdict_case{bytes(u8"\u0663\u0663"), out_of_range}, verdict_case{bytes(u8"\u06633"), out_of_range},
    verdict_case{arabic_three + devanagari_three, out_of_range}, verdict_case{devanagari_three + math_zero, out_of_range},
    verdict_case{repeat(devanagari_three, 4300), out_of_range},
    verdict_case{std::string(20, '9'), out_of_range},
    verdict_case{"4294967299", out_of_range},            // 2^32 + 3
    verdict_case{"18446744073709551619", out_of_range},  // 2^64 + 3
    verdict_case{"1" + std::string(4299, '0'), out_of_range},
    verdict_case{std::string(4300, '9'), out_of_range},
    verdict_case{std::string(4300, '0'), out_of_range},
    verdict_case{repeat(bytes(u8"\uFF19"), 4300) + bytes(u8"\u3000"), out_of_range}));

INSTANTIATE_TEST_SUITE_P(negative, judged_against_three, testing::Values(
    verdict_case{"-1", not_a_number}, verdict_case{"-3", not_a_number}, verdict_case{"-6", not_a_number},
    verdict_case{"-7", not_a_number}, verdict_case{"-01", not_a_number},
    verdict_case{"-" + std::string(20, '9'), not_a_number}));

INSTANTIATE_TEST_SUITE_P(no_number, judged_against_three, testing::Values(
    verdict_case{"", not_a_number}, verdict_case{"   ", not_a_number}, verdict_case{"+", not_a_number},
    verdict_case{"-", not_a_number}, verdict_case{"+ 3", not_a_number}, verdict_case{"+-3", not_a_number},
    verdict_case{"--3", not_a_number}, verdict_case{"3+", not_a_number}, verdict_case{"3 3", not_a_number},
    verdict_case{"3.0", not_a_number}, verdict_case{"3.", not_a_number}, verdict_case{"3e0", not_a_number},
    verdict_case{"0x3", not_a_number}, verdict_case{"3_", not_a_number}, verdict_case{"_3", not_a_number},
    verdict_case{"+_3", not_a_number}, verdict_case{"1__0", not_a_number}, verdict_case{"1_ 0", not_a_number},
    verdict_case{"three", not_a_number}, verdict_case{"3a", not_a_number}, verdict_case{"a3", not_a_number},
    verdict_case{std::string("3\0", 2), not_a_number},
    verdict_case{bytes(u8"\u200B3"), not_a_number},  // zero-width space is no white space
    verdict_case{bytes(u8"\uFEFF3"), not_a_number},  // nor is the byte order mark
    verdict_case{bytes(u8"\u180E3"), not_a_number},  // nor, since Unicode 6.3, the Mongolian vowel separator
    verdict_case{bytes(u8"\u001C3"), not_a_number},  // nor the information separators
    verdict_case{"\x1F" "3", not_a_number},
    verdict_case{"\x0E" "3", not_a_number},       // nor the controls just past CR
    verdict_case{"3\x0E", not_a_number},
    verdict_case{"\x08" "3", not_a_number},       // nor the one just before tab
    verdict_case{":", not_a_number},               // the characters on either side of the ASCII digits
    verdict_case{"/", not_a_number},
    verdict_case{"3:", not_a_number},
    verdict_case{"/3", not_a_number},
    verdict_case{"\xD0", not_a_number},            // a byte that forms no character, alone
    verdict_case{"\xD9", not_a_number},
    // A character of a plane past the first whose low bits are those of a
    // digit (U+40BE9, unassigned; U+0BE9 is the Tamil three).
    verdict_case{"\xF1\x80\xAF\xA9", not_a_number},
    // After a digit whose repeats are skipped, a run of something else.
    verdict_case{"0xx", not_a_number}, verdict_case{"7  x", not_a_number}, verdict_case{"00__3", not_a_number},
    // A run of digits stops at a character of the same script that is no
    // digit, after the nine or before the zero.
    verdict_case{bytes(u8"\u0661\u0660\u066A"), not_a_number},
    verdict_case{bytes(u8"\u0967\u0966\u0964"), not_a_number},
    verdict_case{bytes(u8"\uFF11\uFF10\uFF1A"), not_a_number},
    verdict_case{bytes(u8"\u0663\u065F"), not_a_number},
    verdict_case{bytes(u8"\u00B3"), not_a_number},   // superscript three
    verdict_case{bytes(u8"\u00BD"), not_a_number},   // one half
    verdict_case{bytes(u8"\u2162"), not_a_number},   // Roman numeral three
    verdict_case{bytes(u8"\u2462"), not_a_number},   // circled three
    verdict_case{bytes(u8"\u136B"), not_a_number},   // Ethiopic three is no decimal digit
    verdict_case{bytes(u8"\uFF0B3"), not_a_number},  // full-width plus is no sign
    verdict_case{bytes(u8"\u22123"), not_a_number},  // nor is the minus sign
    verdict_case{"\xC0\xB3", not_a_number},      // overlong form of "3"
    verdict_case{"\xE0\x80\xB3", not_a_number},  // longer overlong form of "3"
    verdict_case{"\xE0\x9F\x83", not_a_number},  // overlong form of the NKo three, U+07C3, just below the range after E0
    verdict_case{"1\xC1\x9F" "2", not_a_number},  // overlong form of "_" between digits
    verdict_case{"\xF0\x8F\xBC\x93", not_a_number},  // overlong form of full-width "３"
    verdict_case{"\xE0\xA5\x29", not_a_number},      // Devanagari three with ")" for its last byte
    verdict_case{"\xE0\xC0\xB3", not_a_number},      // "3" behind a second byte past the range after E0
    verdict_case{"\xF0\xC0\x80\xB3", not_a_number},  // the same after F0
    verdict_case{"\xDF\xC0" "3", not_a_number},         // an NKo zero, U+07C0, behind a second byte past the range
    verdict_case{"\xE2\xC0\x80" "3", not_a_number},    // an en quad, U+2000, the same
    verdict_case{std::string("\xF8\x00\x80\xB3", 4), not_a_number},  // a "3" after F8, which begins nothing
    // No-break spaces, then bytes that begin like one and run on in NUL bytes
    // for three words: a run is compared with the space laid end to end.
    verdict_case{repeat("\xC2\xA0", 17) + "\xC2" + std::string(23, '\0') + "3", not_a_number},
    // No-break spaces, then their bytes each doubled, for three words.
    verdict_case{repeat("\xC2\xA0", 17) + repeat("\xC2\xC2\xA0\xA0", 6) + "3", not_a_number},
    // Spaces, then a word of NUL bytes where a run compared four words at a
    // time would take them for a fourth word of the pattern.
    verdict_case{std::string(41, ' ').append(8, '\0').append("3"), not_a_number},
    verdict_case{"\xF0\x9D\x9F\x11", not_a_number},  // mathematical three with a control for its last byte
    verdict_case{std::string("\x80\0\x80\xB3", 4), not_a_number},  // a lone continuation byte, then bytes that end like "3"
    verdict_case{"\x80" "3", not_a_number},  // a lone continuation byte on either side of a digit
    verdict_case{"3\x80", not_a_number},
    verdict_case{"\xBF" "3", not_a_number},
    verdict_case{"3\xFF", not_a_number}, verdict_case{"\xEF\xBF\xBD", not_a_number},
    verdict_case{std::string(4300, '0') + "3", not_a_number},
    verdict_case{repeat(arabic_zero, 4300) + arabic_three, not_a_number},
    verdict_case{repeat(devanagari_zero, 4300) + devanagari_three, not_a_number},
    verdict_case{repeat(math_zero, 4300) + math_three, not_a_number},
    verdict_case{repeat(devanagari_zero, 4299) + "3" + devanagari_zero, not_a_number},
    verdict_case{repeat(devanagari_three, 50) + "_", not_a_number},
    verdict_case{repeat(devanagari_three, 50) + "\xE0\xA5", not_a_number},  // cut short after a run
    verdict_case{std::string(4301, '0'), not_a_number},
    verdict_case{repeat(bytes(u8"\uFF19"), 4301), not_a_number},
    // Bytes that form no character, wherever they come, make no number.
    verdict_case{"\xED\xA0\x80" "3", not_a_number},  // an encoded surrogate
    verdict_case{"3\xED\xA0\x80", not_a_number},
    verdict_case{"\xE3\x80 3", not_a_number},         // an ideographic space cut short
    verdict_case{repeat(bytes(u8"\u3000"), 50) + "\xE3\x80" "3", not_a_number},
    verdict_case{"3 \xC2", not_a_number},
    verdict_case{"\xEF\xBC" + repeat(bytes(u8"\uFF19"), 30), not_a_number},
    verdict_case{repeat(bytes(u8"\uFF19"), 30) + "\xEF\xBC", not_a_number},
    verdict_case{repeat(bytes(u8"\u0660"), 30) + "\xD9" + bytes(u8"\u0663"), not_a_number}));

// An entry that ends in a character cut short is no number, whatever bytes
// lie past its end: here the rest of a Devanagari three, as an earlier, longer
// line may leave them in the buffer.
TEST(judge_guess, reads_nothing_past_the_end_of_the_entry) {
    const std::string_view line = " \xE0\xA5\xA9";
    EXPECT_EQ(judge_guess(line.substr(0, 2), 3), not_a_number);
}

TEST(judge_guess, wins_exactly_when_the_guess_is_the_die) {
    for (int dice = 1; dice <= 6; ++dice) {
        for (char guess = '1'; guess <= '6'; ++guess) {
            EXPECT_EQ(judge_guess(std::string(1, guess), dice), guess - '0' == dice ? won : lost)
                << "die " << dice << ", guess " << guess;
        }
    }
}

TEST(read_whole_number, gives_the_true_value) {
    const struct {
        std::string entry;
        whole_number value;
    } cases[] = {
        {"42", {false, "42"}},
        {"-0", {false, ""}},
        {"-000", {false, ""}},
        {"-12", {true, "12"}},
        {"+007", {false, "7"}},
        {"1_000_000", {false, "1000000"}},
        {bytes(u8" \u0661\u0662\u0663\u00A0"), {false, "123"}},
        {bytes(u8"-\uFF19\u0669\u096F"), {true, "999"}},
        {std::string(20, '9'), {false, std::string(20, '9')}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read_whole_number(c.entry), c.value) << c.entry;
        for_each_cutting(c.entry, [&](std::initializer_list<std::size_t> cuts) {
            ASSERT_EQ(read_in_pieces<whole_number_reader>(c.entry, cuts).number(), c.value)
                << c.entry << " cut at " << testing::PrintToString(std::vector<std::size_t>(cuts));
        });
    }
}

// Pieces that hold nothing change nothing, wherever they come.
TEST(guess_reader, takes_empty_pieces_in_its_stride) {
    for (const char* entry : {"3", " 3 ", "-3", "1_0", "+", ""}) {
        guess_reader whole;
        whole.take(entry);
        guess_reader padded;
        for (const char* p = entry; *p != 0; ++p) {
            padded.take("");
            padded.take(std::string_view(p, 1));
        }
        padded.take("");
        EXPECT_EQ(padded.verdict(3), whole.verdict(3)) << entry;
    }
}

TEST(read_whole_number, counts_leading_zeros_but_not_underscores_against_the_limit) {
    std::string at_limit;
    for (std::size_t i = 0; i < max_digits; ++i) at_limit += i == 0 ? "1" : "_0";
    const auto read = read_whole_number(at_limit);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->magnitude, "1" + std::string(max_digits - 1, '0'));
    EXPECT_FALSE(read_whole_number(at_limit + "_0").has_value());
    EXPECT_FALSE(read_whole_number("-" + std::string(max_digits + 1, '0')).has_value());
    EXPECT_TRUE(read_whole_number(" -" + std::string(max_digits, '0') + " ").has_value());
}

TEST(read_whole_number, reads_a_long_padded_line) {
    const std::string padding(1 << 20, ' ');
    EXPECT_EQ(read_whole_number(padding + "\t3\t" + padding), (whole_number{false, "3"}));
    EXPECT_FALSE(read_whole_number(padding + "3" + padding + "x").has_value());
}

}  // namespace
}  // namespace dice_guess
