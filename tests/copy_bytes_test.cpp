#include "console/copy_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace dice_guess {
namespace {

// Every length through each way of copying, and past them, with guard bytes
// around the target that must stay as they are.
TEST(copy_bytes, copies_every_length_exactly) {
    std::string source;
    for (int i = 0; i < 100; ++i) source += static_cast<char>('A' + i % 26);
    for (std::size_t n = 0; n <= source.size(); ++n) {
        std::string target(source.size() + 2, '#');
        copy_bytes(target.data() + 1, source.data(), n);
        std::string expected(1, '#');
        expected.append(source, 0, n).append(source.size() - n + 1, '#');
        EXPECT_EQ(target, expected) << n;
    }
}

}  // namespace
}  // namespace dice_guess
