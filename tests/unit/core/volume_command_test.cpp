// How the tool reads its command line.

#include <gtest/gtest.h>

#include "common/messages/hotkey_ids.h"
#include "volctrl/volume_command.h"

namespace brev {
namespace {

// Tests ParseVolumeCommand, which splits a line into an upper-cased switch word, the second word
// as written, and an int level with an out-of-range flag, and HotKeyIdByName, which finds a hotkey
// id by name in any letter case. The level is read like a %d after the word: blanks are skipped, a
// sign is accepted, reading stops at the first non-digit, and an unreadable level gives -1. Values
// beyond int give -1 with the flag set.
TEST(VolumeCommandTest, ParsesLikeScanfOfAWordAndANumber) {
    struct Case {
        const char* line;
        const char* word;
        int value;
    };
    // An empty or blank line gives an empty word, a third word is ignored, and "+7" reads as 7.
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

TEST(VolumeCommandTest, KeepsTheSecondWordAsWritten) {
    struct Case {
        const char* line;
        const char* word;
        const char* argument;
    };
    // The argument is only the second word, stripped of surrounding blanks and kept in its own
    // case, unlike the switch.
    const Case cases[] = {
        {"-key Mute", "-KEY", "Mute"},
        {"-KEY", "-KEY", ""},
        {"-KEY   ", "-KEY", ""},
        {"\t-key\tbrightDN\t", "-KEY", "brightDN"},
        {"-KEY  Volup  extra", "-KEY", "Volup"},
        {"-VU 10", "-VU", "10"},
        {"-VU 12abc", "-VU", "12abc"},
        // Letters beyond ASCII stay as written, byte for byte.
        {"-KEY Stumm\xC3\xA4", "-KEY", "Stumm\xC3\xA4"},
    };
    for (const Case& c : cases) {
        const VolumeCommand cmd = ParseVolumeCommand(c.line);
        EXPECT_EQ(cmd.switchWord, c.word) << '"' << c.line << '"';
        EXPECT_EQ(cmd.argument, c.argument) << '"' << c.line << '"';
    }
}

TEST(VolumeCommandTest, HotKeyNamesAreFoundInAnyLetterCaseAndNothingElseIs) {
    EXPECT_EQ(HotKeyIdByName("BRIGHTUP"), HOTKEY_BRIGHTUP);
    EXPECT_EQ(HotKeyIdByName("brightdn"), HOTKEY_BRIGHTDN);
    EXPECT_EQ(HotKeyIdByName("BrightDef"), HOTKEY_BRIGHTDEF);
    EXPECT_EQ(HotKeyIdByName("powerDown"), HOTKEY_POWERDOWN);
    EXPECT_EQ(HotKeyIdByName("cd4"), HOTKEY_CD4);
    EXPECT_EQ(HotKeyIdByName("Volup"), HOTKEY_VOLUP);
    EXPECT_EQ(HotKeyIdByName("Voldn"), HOTKEY_VOLDN);
    EXPECT_EQ(HotKeyIdByName("Mute"), HOTKEY_MUTE);
    // Only an exact name is found: surrounding spaces, a newline, prefixes, longer words and
    // numbers are all refused.
    for (const char* other : {"", " MUTE", "MUTE ", "MUT", "MUTEX", "CD0", "CD6", "VOL UP", "0x10000080", "268435584",
                              "BRIGHTUP\n", "M\xC3\x9CTE"})
        EXPECT_EQ(HotKeyIdByName(other), std::nullopt) << '"' << other << '"';
    // Every id is told apart by its name.
    for (const HotKeyRow& row : kHotKeyTable) EXPECT_EQ(HotKeyIdByName(row.action), row.id) << row.action;
}

TEST(VolumeCommandTest, ANumberThatDoesNotFitAnIntIsNoLevel) {
    struct Case {
        const char* line;
        int value;
        bool outOfRange;
    };
    // Overflow is judged on the value, not the digit count, so 21 digits with leading zeros still
    // read as 40. Values one past either int limit are flagged, even when letters follow. A lone
    // sign or letters give -1 without the flag.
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
    // The word has no length limit: all 5000 characters come back, and the level after them is
    // still read.
    const std::string longWord(5000, 'X');
    EXPECT_EQ(ParseVolumeCommand(longWord + " 4").switchWord, longWord);
    EXPECT_EQ(ParseVolumeCommand(longWord + " 4").value, 4);
}

}  // namespace
}  // namespace brev
