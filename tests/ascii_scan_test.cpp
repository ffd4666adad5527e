/*
 * Holds the ASCII scans to their byte-at-a-time rules: each test builds a run of bytes that all
 * pass, then plants one failing byte at every place and expects the scan to stop exactly there.
 */
#include "text/ascii_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace dice_guess {
namespace {

// The vector scans take 128, 64 and 16 bytes a step: every length up to past two
// long steps, with the stopping byte at every place, checks each step's edge.
TEST(ascii_scan, plain_prefix_stops_at_cr_lf_and_non_ascii) {
    // At 300, plain_prefix checks 16 bytes, two 128-byte steps to 272, one 16-byte step to 288,
    // then the last 12 one at a time.
    for (std::size_t length = 0; length <= 300; ++length) {
        const std::string plain(length, 'a');
        EXPECT_EQ(ascii_scan::plain_prefix(plain.data(), length), length);
        if (length == 16) {
            // first_stop_in_16 always reads 16 bytes, so it is checked only where the string holds
            // that many.
            EXPECT_EQ(ascii_scan::first_stop_in_16(plain.data()), 16u);
        }
        for (std::size_t at = 0; at < length; ++at) {
            for (const char stop : {'\r', '\n', '\x80', '\xFF'}) {
                std::string text = plain;
                text[at] = stop;
                EXPECT_EQ(ascii_scan::plain_prefix(text.data(), length), at) << length << " " << at;
                if (length == 16) {
                    EXPECT_EQ(ascii_scan::first_stop_in_16(text.data()), at);
                }
            }
        }
    }
}

TEST(ascii_scan, white_space_prefix_takes_exactly_ascii_white_space) {
    for (int b = 0; b < 256; ++b) {
        const bool white = b == ' ' || (b >= 0x09 && b <= 0x0D);
        EXPECT_EQ(ascii_scan::is_ascii_white_space(static_cast<unsigned char>(b)), white) << b;
    }
    for (std::size_t length = 0; length <= 300; ++length) {
        std::string blank;
        for (std::size_t i = 0; i < length; ++i) blank += " \t\n\v\f\r"[i % 6];
        EXPECT_EQ(ascii_scan::white_space_prefix(blank.data(), length), length);
        for (std::size_t at = 0; at < length; ++at) {
            // The neighbours just outside tab to CR, and bytes above 0x7F, must stop the scan as
            // any other byte does.
            for (const char other : {'3', '\x08', '\x0E', '\x1C', '\x1F', '!', '\x85', '\xA0'}) {
                std::string text = blank;
                text[at] = other;
                EXPECT_EQ(ascii_scan::white_space_prefix(text.data(), length), at) << length << " " << at;
            }
        }
    }
}

}  // namespace
}  // namespace dice_guess
