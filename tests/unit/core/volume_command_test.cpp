// How the tool reads its command line.

#include <gtest/gtest.h>

#include "volctrl/volume_command.h"

namespace brev {
namespace {

TEST(VolumeCommandTest, ParsesLikeScanfOfAWordAndANumber) {
    struct Case {
        const char* line;
        const char* word;
        int value;
    };
    const Case cases[] = {
        {"-VU", "-VU", -1},
        {"-VU 10", "-VU", 10},
        {"-vu 10", "-VU", 10},
        {"-Vu", "-VU", -1},
        {"-VD 10", "-VD", 10},
        {"-VU abc", "-VU", -1},
        {"-VU 12abc", "-VU", 12},
        {"-VU -1", "-VU", -1},
        {"-VU -5", "-VU", -5},
        {"-VU +7", "-VU", 7},
        {"-VM 5", "-VM", 5},
        {"-vum", "-VUM", -1},
        {"   -VD", "-VD", -1},
        {"\t-VD  3 9", "-VD", 3},
        {"", "", -1},
        {"    ", "", -1},
        {"-VUMX", "-VUMX", -1},
        {"VU", "VU", -1},
    };
    for (const Case& c : cases) {
        const VolumeCommand cmd = ParseVolumeCommand(c.line);
        EXPECT_EQ(cmd.switchWord, c.word) << '"' << c.line << '"';
        EXPECT_EQ(cmd.value, c.value) << '"' << c.line << '"';
    }
}

TEST(VolumeCommandTest, ANumberThatDoesNotFitAnIntIsNoLevel) {
    struct Case {
        const char* line;
        int value;
        bool outOfRange;
    };
    const Case cases[] = {
        {"-VU 2147483647", 2147483647, false},
        {"-VU -2147483648", -2147483647 - 1, false},
        {"-VU 2147483648", -1, true},
        {"-VU -2147483649", -1, true},
        {"-VU 4294967336", -1, true},  // 2^32 + 40: not 40
        {"-VU 4294967295", -1, true},
        {"-VD 99999999999999999999", -1, true},
        {"-VD -99999999999999999999", -1, true},
        {"-VU 4294967336abc", -1, true},
        {"-VU 000000000000000000040", 40, false},
        {"-VU abc", -1, false},
        {"-VU -", -1, false},
    };
    for (const Case& c : cases) {
        const VolumeCommand cmd = ParseVolumeCommand(c.line);
        EXPECT_EQ(cmd.value, c.value) << '"' << c.line << '"';
        EXPECT_EQ(cmd.valueOutOfRange, c.outOfRange) << '"' << c.line << '"';
    }
}

TEST(VolumeCommandTest, ALongWordIsReadWhole) {
    const std::string longWord(5000, 'X');
    EXPECT_EQ(ParseVolumeCommand(longWord + " 4").switchWord, longWord);
    EXPECT_EQ(ParseVolumeCommand(longWord + " 4").value, 4);
}

}  // namespace
}  // namespace brev
