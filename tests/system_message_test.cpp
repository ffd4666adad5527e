// What the report of a failure keeps of the system's message for an error.
#include "console/system_message.h"

#include <gtest/gtest.h>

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
        const std::size_t size = dice_guess::system_message::trimmed_size(c.message.data(), c.message.size());
        EXPECT_EQ(c.message.substr(0, size), c.kept);
    }
}

}  // namespace
