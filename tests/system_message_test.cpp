// What the report of a failure keeps of the system's message for an error,
// and what stands for a message that the system lacks.
#include "console/system_message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

struct message_case {
    std::wstring_view message;
    std::wstring_view kept;
};

TEST(system_message, keeps_the_message_without_its_closing_period_line_end_and_spaces) {
    const message_case cases[] = {
        {L"Access is denied.\r\n", L"Access is denied"},
        {L"The handle is invalid. \r\n", L"The handle is invalid"},
        {L"Not enough space on the disk.  \n", L"Not enough space on the disk"},
        {L"No end", L"No end"},
        {L"Version 1.2 of it.\r\n", L"Version 1.2 of it"},  // a period inside stays
        {L"A tab stays\t", L"A tab stays\t"},
        {L". \r\n", L""},
        {L"", L""},
    };
    for (const message_case& c : cases) {
        // In a block of its own size, so that the sanitizers see a read before it.
        const std::unique_ptr<wchar_t[]> units(new wchar_t[c.message.size()]);
        std::copy(c.message.begin(), c.message.end(), units.get());
        const std::size_t size = dice_guess::system_message::trimmed_size(units.get(), c.message.size());
        EXPECT_EQ(c.message.substr(0, size), c.kept);
    }
}

TEST(system_message, stands_the_number_for_a_message_the_system_has_none_for) {
    const struct {
        std::uint32_t error;
        std::string_view text;
    } cases[] = {
        {0, "error 0"},
        {7, "error 7"},
        {10, "error 10"},
        {1234, "error 1234"},
        {4294967295, "error 4294967295"},
    };
    for (const auto& c : cases) {
        char text[dice_guess::system_message::max_number_text];
        EXPECT_EQ(std::string_view(text, dice_guess::system_message::number_text(c.error, text)), c.text);
    }
}

}  // namespace
