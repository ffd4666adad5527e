/*
 * Tests the console's UTF-16 to UTF-8 decoder. Reads go one after another to a single to_utf8
 * object, whose convert writes bytes and returns their count, while finish writes what is still
 * held when input ends. A high surrogate at the end of one read waits for the first unit of the
 * next read, and a surrogate left without its partner becomes U+FFFD. The cases cover the edges
 * between one, two, three and four bytes and each way a pair can break.
 */
#include "console/utf16.h"

#include <gtest/gtest.h>

#include "text_support.h"

#include <string>
#include <vector>

namespace dice_guess {
namespace {

// The console's reads, one after another, as UTF-8.
std::string converted(const std::vector<std::u16string>& reads, bool then_end = true) {
    utf16::to_utf8 decoder;
    std::string out;
    for (const auto& units : reads) {
        // Room for three bytes a unit, plus max_utf8_size for what a surrogate held from the
        // previous read may add: a held high surrogate followed by the one-unit read "3" writes
        // U+FFFD and "3", four bytes.
        std::string bytes(units.size() * 3 + utf16::max_utf8_size, '\0');
        // The buffer is cut back to the count that convert returns.
        bytes.resize(decoder.convert(units.data(), units.size(), bytes.data()));
        out += bytes;
    }
    // Without this step, a high surrogate still held at the end is never written.
    if (then_end) {
        char rest[utf16::max_utf8_size];
        out.append(rest, decoder.finish(rest));
    }
    return out;
}

using test::fffd;

TEST(utf16, turns_console_input_into_utf8) {
    const struct {
        const char* heading;
        std::vector<std::u16string> reads;
        std::string expected;
    } cases[] = {
        {"ASCII", {u"3\r\n"}, "3\r\n"},
        {"two and three bytes", {u"\u00A0\u0663\u3000"}, "\xC2\xA0\xD9\xA3\xE3\x80\x80"},
        {"the last of two bytes, the first of three", {u"\u07FF\u0800"}, "\xDF\xBF\xE0\xA0\x80"},
        {"the last of one byte, the first of two", {u"\u007F\u0080"}, "\x7F\xC2\x80"},
        {"a pair", {u"\U0001D7D1"}, "\xF0\x9D\x9F\x91"},
        {"the last of three bytes", {u"\uFFFF"}, "\xEF\xBF\xBF"},
        {"a pair split between reads", {{u'\xD835'}, {u'\xDFD1', u'\r', u'\n'}},
         "\xF0\x9D\x9F\x91\r\n"},
        {"a pair after other characters", {u"3\u00A0\U0001D7D1"}, "3\xC2\xA0\xF0\x9D\x9F\x91"},
        {"a pair split between reads, after other characters", {{u'4', u'\xD835'}, {u'\xDFD1', u'5'}},
         "4\xF0\x9D\x9F\x91" "5"},
        {"a lone surrogate after other characters", {{u'4', u'\xDFD1', u'\xD835', u'5'}}, "4" + fffd + fffd + "5"},
        {"a high surrogate alone", {{u'\xD835', u'3'}}, fffd + "3"},
        {"a low surrogate alone", {{u'\xDFD1', u'3'}}, fffd + "3"},
        {"a high surrogate, then another read without its partner", {{u'\xD835'}, u"3"}, fffd + "3"},
        {"two high surrogates", {{u'\xD835', u'\xD835'}}, fffd + fffd},
        {"a high surrogate when input ends", {{u'\xD835'}}, fffd},
        {"the lowest pair", {u"\U00010000"}, "\xF0\x90\x80\x80"},
        {"the highest code point", {u"\U0010FFFF"}, "\xF4\x8F\xBF\xBF"},
        {"two of the lowest low surrogate", {{u'\xDC00', u'\xDC00'}}, fffd + fffd},
        {"a high surrogate, then the highest high one", {{u'\xD836', u'\xDBFF'}}, fffd + fffd},
        {"the characters on either side of the surrogates", {u"\uD7FF\uE000"}, "\xED\x9F\xBF\xEE\x80\x80"},
        {"a high surrogate, then the character past the low ones", {{u'\xD835', u'\xE000'}}, fffd + "\xEE\x80\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(converted(c.reads), c.expected) << c.heading;
}

TEST(utf16, holds_a_high_surrogate_until_the_next_read) {
    // The high surrogate stays held, and finish is not called, so only "4" comes out.
    EXPECT_EQ(converted({{u'4', u'\xD835'}}, false), "4");
}

// The replacement for a high surrogate waiting at the end comes once: the
// decoder then holds nothing, and is as new.
TEST(utf16, ends_a_waiting_high_surrogate_once) {
    utf16::to_utf8 decoder;
    const char16_t high = u'\xD835';
    char out[utf16::max_utf8_size + 3];
    // A lone high surrogate writes nothing yet: it waits for a partner.
    EXPECT_EQ(decoder.convert(&high, 1, out), 0u);
    EXPECT_EQ(std::string(out, decoder.finish(out)), fffd);
    // A second finish writes nothing, as the decoder now holds nothing.
    EXPECT_EQ(decoder.finish(out), 0u);
}

}  // namespace
}  // namespace dice_guess
