// CIni: typed reads and writes, lists, structure operations and their guards.

#include "common/ini/ini.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "tests/unit/ini/name_list.h"
#include "tests/support/process/temp_dir.h"

namespace brev {
namespace {

using namespace std::string_literals;
using test::ReadFile;
using test::SplitList;
using test::WriteFile;

// Each test gets a fresh temporary folder and a CIni bound to Settings.ini inside it. Members are
// built in declaration order, so folder_ exists before file_ asks it for a path, and file_ holds
// that path before ini_ is constructed from it.
class IniTest : public ::testing::Test {
protected:
    // Stores a raw value under [S] k, as another program might have written it.
    void Store(const std::string& value) { ASSERT_TRUE(ini_.WriteString("S", "k", value.c_str())); }
    // The "<absent>" default lets a test tell a missing key apart from a key stored with an empty
    // value.
    std::string Stored() { return ini_.ReadString("S", "k", "<absent>"); }

    test::TempDir folder_;
    std::string file_ = folder_.file("Settings.ini");
    CIni ini_{file_.c_str()};
};

// An empty value is a real value for ReadString and comes back as "". A null section or key name
// reads as missing and gives the default. ReadInt treats the same empty value as unreadable and
// falls back to 42.
TEST_F(IniTest, ReadStringEmptyValueIsNotDefault) {
    WriteFile(file_, "[S]\nempty=\nfull=text\n");
    EXPECT_EQ(ini_.ReadString("S", "empty", "dflt"), "");
    EXPECT_EQ(ini_.ReadString("S", "full", "dflt"), "text");
    EXPECT_EQ(ini_.ReadString("S", "missing", "dflt"), "dflt");
    EXPECT_EQ(ini_.ReadString("S", "missing"), "");
    EXPECT_EQ(ini_.ReadString(nullptr, "full", "dflt"), "dflt");
    EXPECT_EQ(ini_.ReadString("S", nullptr, "dflt"), "dflt");
    EXPECT_EQ(ini_.ReadInt("S", "empty", 42), 42);
}

// The lengths sit just below, at and just above 512, and well beyond it. A value cut at any of
// these sizes would compare unequal.
TEST_F(IniTest, LongValuesReadWhole) {
    for (std::size_t length : {510u, 511u, 512u, 513u, 2000u, 5000u}) {
        std::string value;
        for (std::size_t i = 0; i < length; ++i) {
            // The letters cycle a to z, so a shifted or repeated piece changes the text. For
            // example, i = 27 gives 'b'.
            value += static_cast<char>('a' + i % 26);
        }
        Store(value);
        EXPECT_EQ(Stored(), value) << length;
    }
    // A long default is returned whole too.
    const std::string longDefault(1500, 'd');
    EXPECT_EQ(ini_.ReadString("S", "missing", longDefault.c_str()), longDefault);
}

// With a 4-byte buffer, three characters fit beside the terminator, so "abcdef" reads as "abc" and
// the call returns 3, the count without the zero. A missing key copies the default instead,
// returning 4 for "dflt". A null buffer yields 0.
TEST_F(IniTest, ReadStringIntoBufferCutsAndTerminates) {
    Store("abcdef");
    char buffer[4] = {'X', 'X', 'X', 'X'};
    EXPECT_EQ(ini_.ReadString("S", "k", buffer, sizeof buffer), 3u);
    EXPECT_STREQ(buffer, "abc");
    char big[32];
    EXPECT_EQ(ini_.ReadString("S", "missing", big, sizeof big, "dflt"), 4u);
    EXPECT_STREQ(big, "dflt");
    EXPECT_EQ(ini_.ReadString("S", "k", nullptr, 10), 0u);
}

// Parsing follows strtoul, and the unsigned result is then taken as an int. Worked cases: "17" in
// base 8 is 1×8+7 = 15, "101" in base 2 is 5, and "0b101" stops at 'b' and gives 0. An overflow
// saturates to 0xFFFFFFFF, which reads as -1. "-4294967295" negates 4294967295 modulo 2^32 to 1.
// "2147483648" becomes 0x80000000. The default 12345 never appears as an expected value, so every
// case is a parse and never a fallback.
TEST_F(IniTest, ReadIntParsesLikeStrtoul) {
    struct Case {
        std::string stored;
        int base;
        int expected;
    };
    const Case cases[] = {
        {"12abc", 10, 12},
        {"ff", 16, 255},
        {"0xFF", 16, 255},
        {"0x", 16, 0},
        {"ff", 7, 0},        // base 7 is not honoured: base 10, and f is no digit
        {"17", 7, 17},
        {"17", 8, 15},
        {"101", 2, 5},
        {"0b101", 2, 0},
        {"-1", 10, -1},
        {"  +42", 10, 42},
        {"\t-7x", 10, -7},
        {"abc", 10, 0},
        {"4294967295", 10, -1},
        {"4294967296", 10, -1},    // overflow gives the largest unsigned value
        {"99999999999999999999", 10, -1},
        {"-99999999999", 10, -1},  // saturates before the sign is applied
        {"-4294967295", 10, 1},
        {"2147483648", 10, static_cast<int>(0x80000000u)},
        {std::string(63, '0') + "79", 10, 7},  // only the first 64 bytes count
    };
    for (const Case& c : cases) {
        Store(c.stored);
        // The base is passed through to ReadInt, so the bases 7, 8, 2 and 16 in the table each
        // reach the parser.
        EXPECT_EQ(ini_.ReadInt("S", "k", 12345, c.base), c.expected) << c.stored << " base " << c.base;
    }
}

// ReadUInt uses the same parse: "-1" wraps to 0xFFFFFFFF. Only an empty or missing value gives the
// default.
TEST_F(IniTest, ReadUIntAndDefaults) {
    Store("-1");
    EXPECT_EQ(ini_.ReadUInt("S", "k", 7), 0xFFFFFFFFu);
    Store("FF");
    EXPECT_EQ(ini_.ReadUInt("S", "k", 7, 16), 255u);
    Store("");
    EXPECT_EQ(ini_.ReadUInt("S", "k", 7), 7u);
    EXPECT_EQ(ini_.ReadUInt("S", "missing", 9), 9u);
    EXPECT_EQ(ini_.ReadInt("S", "missing", -3), -3);
}

// Per the table, yes and true in any case count as true, and so does any nonzero number, including
// " 1" and "-1". "on", "off" and "yes please" are false.
TEST_F(IniTest, ReadBool) {
    struct Case {
        const char* stored;
        BOOL expected;
    };
    const Case cases[] = {{"YES", TRUE},  {"yes", TRUE}, {"True", TRUE},  {"3", TRUE},   {"2", TRUE},
                          {"1", TRUE},    {" 1", TRUE},  {"-1", TRUE},    {"0", FALSE},  {"no", FALSE},
                          {"off", FALSE}, {"false", FALSE}, {"on", FALSE}, {"yes please", FALSE}};
    for (const Case& c : cases) {
        Store(c.stored);
        // Each value is read with both defaults, so a result that merely echoed the default would
        // fail one of the two checks.
        EXPECT_EQ(ini_.ReadBool("S", "k", FALSE), c.expected) << c.stored;
        EXPECT_EQ(ini_.ReadBool("S", "k", TRUE), c.expected) << c.stored;
    }
    // An empty value is the one case where ReadBool returns its default.
    Store("");
    EXPECT_EQ(ini_.ReadBool("S", "k", TRUE), TRUE);
    EXPECT_EQ(ini_.ReadBool("S", "k", FALSE), FALSE);
}

// ReadDouble skips leading blanks, takes an exponent and ignores trailing text, so "  -2.25e2xyz"
// reads as -225. Non-numeric text gives 0.0, not the default; only an empty value gives 9.0.
// ReadChar returns the first character, or the default when the value is empty.
TEST_F(IniTest, ReadDoubleAndChar) {
    Store("1.5");
    EXPECT_DOUBLE_EQ(ini_.ReadDouble("S", "k", 9.0), 1.5);
    Store("  -2.25e2xyz");
    EXPECT_DOUBLE_EQ(ini_.ReadDouble("S", "k", 9.0), -225.0);
    Store("abc");
    EXPECT_DOUBLE_EQ(ini_.ReadDouble("S", "k", 9.0), 0.0);
    EXPECT_EQ(ini_.ReadChar("S", "k", '?'), 'a');
    Store("");
    EXPECT_DOUBLE_EQ(ini_.ReadDouble("S", "k", 9.0), 9.0);
    EXPECT_EQ(ini_.ReadChar("S", "k", '?'), '?');
}

// Bases 2, 8, 10 and 16 are honoured. Any other base, such as 7 or 3, writes decimal. WriteInt in
// base 16 or 8 writes the 32-bit pattern: -1 becomes FFFFFFFF, and -8 becomes 37777777770.
TEST_F(IniTest, WriteNumbersFormatting) {
    struct Case {
        bool isUnsigned;
        std::uint32_t value;
        int base;
        const char* stored;
    };
    const Case cases[] = {
        {false, 5, 2, "101"},
        {false, 0, 2, "0"},
        {false, 1, 2, "1"},
        {false, static_cast<std::uint32_t>(-1), 10, "-1"},
        {false, static_cast<std::uint32_t>(-1), 16, "FFFFFFFF"},
        {false, static_cast<std::uint32_t>(-8), 8, "37777777770"},
        {false, 42, 7, "42"},
        {true, 255, 16, "FF"},
        {true, 8, 8, "10"},
        {true, 4000000000u, 10, "4000000000"},
        {true, 0xFFFFFFFFu, 2, "11111111111111111111111111111111"},
        {true, 6, 3, "6"},
    };
    for (const Case& c : cases) {
        const BOOL ok = c.isUnsigned ? ini_.WriteUInt("S", "k", c.value, c.base)
                                     : ini_.WriteInt("S", "k", static_cast<int>(c.value), c.base);
        ASSERT_TRUE(ok);
        EXPECT_EQ(Stored(), c.stored) << c.value << " base " << c.base;
        // ReadUInt falls back to base 10 for the same unlisted bases, so "42" written for base 7
        // still reads back as 42.
        EXPECT_EQ(ini_.ReadUInt("S", "k", 0, c.base), c.value) << "round trip " << c.stored;
    }
}

// A positive precision sets the number of decimals. Zero or a negative precision gives six
// decimals, as in "1.500000". 2/3 at four decimals rounds to 0.6667.
TEST_F(IniTest, WriteDoublePrecision) {
    struct Case {
        double value;
        int precision;
        const char* stored;
    };
    const Case cases[] = {{1.5, 2, "1.50"},   {1.5, 0, "1.500000"}, {1.5, -3, "1.500000"},
                          {-0.125, 3, "-0.125"}, {2.0 / 3.0, 4, "0.6667"}, {1e20, 1, "100000000000000000000.0"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(ini_.WriteDouble("S", "k", c.value, c.precision));
        EXPECT_EQ(Stored(), c.stored);
    }
    // Text that would not fit the 64-byte number field is refused, not cut.
    EXPECT_FALSE(ini_.WriteDouble("S", "k", 1e300, 2));
    EXPECT_FALSE(ini_.WriteDouble("S", "k", 1.0, 70));
    // The two refused writes leave the last accepted value in place.
    EXPECT_EQ(Stored(), "100000000000000000000.0");
}

// WriteBool stores "1" for any nonzero value, such as 5. ToggleBool on a key that does not exist
// writes "1", so a missing key counts as false.
TEST_F(IniTest, BoolCharAndToggle) {
    ASSERT_TRUE(ini_.WriteBool("S", "k", 5));
    EXPECT_EQ(Stored(), "1");
    ASSERT_TRUE(ini_.WriteBool("S", "k", FALSE));
    EXPECT_EQ(Stored(), "0");
    ASSERT_TRUE(ini_.ToggleBool("S", "t"));
    EXPECT_EQ(ini_.ReadString("S", "t"), "1");
    ASSERT_TRUE(ini_.ToggleBool("S", "t"));
    EXPECT_EQ(ini_.ReadString("S", "t"), "0");
    ASSERT_TRUE(ini_.WriteChar("S", "c", 'Z'));
    EXPECT_EQ(ini_.ReadString("S", "c"), "Z");
}

// Each AddTo reads, adds and writes back in its own base. For example, 5 then -7 gives "-2", and
// FF + 1 in base 16 gives "100".
TEST_F(IniTest, AddToAndAppend) {
    ASSERT_TRUE(ini_.AddToInt("S", "i", 5));
    ASSERT_TRUE(ini_.AddToInt("S", "i", -7));
    EXPECT_EQ(ini_.ReadString("S", "i"), "-2");
    ASSERT_TRUE(ini_.WriteUInt("S", "u", 0xFF, 16));
    ASSERT_TRUE(ini_.AddToUInt("S", "u", 1, 16));
    EXPECT_EQ(ini_.ReadString("S", "u"), "100");
    ASSERT_TRUE(ini_.WriteInt("S", "max", 2147483647));
    // 2147483647 + 1 wraps to the lowest int instead of failing.
    ASSERT_TRUE(ini_.AddToInt("S", "max", 1));
    EXPECT_EQ(ini_.ReadString("S", "max"), "-2147483648");
    ASSERT_TRUE(ini_.AddToDouble("S", "d", 0.25, 2));
    ASSERT_TRUE(ini_.AddToDouble("S", "d", 0.5, 2));
    EXPECT_EQ(ini_.ReadString("S", "d"), "0.75");
    ASSERT_TRUE(ini_.AppendString("S", "a", "ab"));
    ASSERT_TRUE(ini_.AppendString("S", "a", "cd"));
    EXPECT_EQ(ini_.ReadString("S", "a"), "abcd");
    // A null string is refused and the stored value stays "abcd".
    EXPECT_FALSE(ini_.AppendString("S", "a", nullptr));
    EXPECT_EQ(ini_.ReadString("S", "a"), "abcd");
}

// Each byte is stored as two upper-case hex digits, so {01, AB, FF, 00} becomes "01ABFF00". Null
// data is refused without touching the stored value.
TEST_F(IniTest, HexBlocks) {
    const BYTE data[] = {0x01, 0xAB, 0xFF, 0x00};
    ASSERT_TRUE(ini_.WriteHexBlock("S", "k", data, sizeof data));
    EXPECT_EQ(Stored(), "01ABFF00");
    EXPECT_FALSE(ini_.WriteHexBlock("S", "k", nullptr, 4));
    EXPECT_EQ(Stored(), "01ABFF00");

    struct Case {
        std::string stored;
        DWORD size;
        DWORD offset;
        DWORD available;
        std::vector<BYTE> bytes;
    };
    // The size caps what is copied, the offset skips whole bytes, and an offset at or past the end
    // gives 0. Lower-case digits are accepted. A single non-hex character anywhere, such as 'G' or
    // a space, makes the whole block unreadable.
    const Case cases[] = {
        {"01ABFF00", 16, 0, 4, {0x01, 0xAB, 0xFF, 0x00}},
        {"01ABFF00", 2, 0, 4, {0x01, 0xAB}},
        {"01ABFF00", 16, 1, 3, {0xAB, 0xFF, 0x00}},
        {"01ABFF00", 16, 4, 0, {}},
        {"01ABFF00", 16, 9, 0, {}},
        {"abcdef", 16, 0, 3, {0xAB, 0xCD, 0xEF}},
        {"01A", 16, 0, 1, {0x01}},   // an odd trailing digit is ignored
        {"01G2", 16, 0, 0, {}},
        {"01 AB", 16, 0, 0, {}},
        {"", 16, 0, 0, {}},
    };
    for (const Case& c : cases) {
        Store(c.stored);
        // A null buffer asks only how many bytes are available from the offset.
        EXPECT_EQ(ini_.ReadHexBlock("S", "k", nullptr, 0, c.offset), c.available) << c.stored;
        // The buffer is filled with 0xEE and cut to the returned count, so only the bytes actually
        // written are compared.
        std::vector<BYTE> buffer(c.size, 0xEE);
        const DWORD n = ini_.ReadHexBlock("S", "k", buffer.data(), c.size, c.offset);
        buffer.resize(n);
        EXPECT_EQ(buffer, c.bytes) << c.stored << " offset " << c.offset;
    }

    Store("0102");
    const BYTE more[] = {0x0A};
    // Appending encodes the new bytes after the existing digits: "0102" + {0A} = "01020A".
    ASSERT_TRUE(ini_.AppendHexBlock("S", "k", more, 1));
    EXPECT_EQ(Stored(), "01020A");
    EXPECT_FALSE(ini_.AppendHexBlock("S", "k", nullptr, 1));
}

// Points and rects are stored as 32-bit little-endian hex. For {1, 2}, 1 becomes 01000000 and 2
// becomes 02000000. In the rect, 256 = 0x100 gives 00010000 and 70000 = 0x11170 gives 70110100.
TEST_F(IniTest, PointAndRectAreLittleEndianBlocks) {
    ASSERT_TRUE(ini_.WritePoint("S", "p", POINT{1, 2}));
    EXPECT_EQ(ini_.ReadString("S", "p"), "0100000002000000");
    ASSERT_TRUE(ini_.WriteRect("S", "r", RECT{-1, 256, 70000, 0}));
    EXPECT_EQ(ini_.ReadString("S", "r"), "FFFFFFFF0001000070110100" "00000000");

    const POINT fallback{-9, -9};
    // The extremes INT_MAX and INT_MIN must survive the round trip.
    const POINT points[] = {{1, 2}, {-5, 70000}, {2147483647, -2147483647 - 1}};
    for (const POINT& p : points) {
        ASSERT_TRUE(ini_.WritePoint("S", "p", p));
        EXPECT_EQ(ini_.ReadPoint("S", "p", fallback), p);
    }
    const RECT rect{-10, 20, 30, -40};
    ASSERT_TRUE(ini_.WriteRect("S", "r", rect));
    EXPECT_EQ(ini_.ReadRect("S", "r", RECT{}), rect);

    // Anything but exactly 8 (16) readable bytes gives the default.
    for (const char* bad : {"01000000020000", "010000000200000003", "0100000002000G00", "", "point"}) {
        // The bad values are 7 bytes, 9 bytes, a non-hex digit, empty text and plain text. Each
        // one yields the default, never a partial point.
        Store(bad);
        EXPECT_EQ(ini_.ReadPoint("S", "k", fallback), fallback) << bad;
        EXPECT_EQ(ini_.ReadRect("S", "k", RECT{1, 1, 1, 1}), (RECT{1, 1, 1, 1})) << bad;
    }
    EXPECT_EQ(ini_.ReadPoint("S", "missing", fallback), fallback);
}

// Items with nothing in them are always dropped. Trimming removes spaces and tabs, so " , \t ,"
// yields no items at all. Without trimming, " b " keeps its blanks. A delimiter may be several
// characters long.
TEST_F(IniTest, ReadListSplitsAndTrims) {
    struct Case {
        std::string stored;
        const char* delimiter;
        BOOL trim;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"a, b ,,c", ",", TRUE, {"a", "b", "c"}},
        {"a, b ,,c", ",", FALSE, {"a", " b ", "c"}},
        {" , \t ,", ",", TRUE, {}},
        {"one||two||", "||", TRUE, {"one", "two"}},
        {"x;y", nullptr, TRUE, {"x;y"}},      // null delimiter means ","
        {"x , y", "", TRUE, {"x , y"}},       // empty delimiter keeps the whole value
        {"", ",", TRUE, {}},
    };
    for (const Case& c : cases) {
        Store(c.stored);
        std::vector<char> buffer(128, 'X');
        const DWORD n = ini_.ReadList("S", "k", buffer.data(), 128, c.delimiter, c.trim);
        // The buffer is filled with 'X' beforehand, so a missing terminator would make SplitList
        // read the filler.
        EXPECT_EQ(SplitList(buffer.data()), c.items) << c.stored;
        // The return value counts each item plus its zero, excluding the final zero. For a, b, c
        // that is 2 + 2 + 2 = 6, and buffer[6] holds the closing zero.
        std::size_t expectedLength = 0;
        for (const std::string& item : c.items) {
            expectedLength += item.size() + 1;
        }
        EXPECT_EQ(n, expectedLength) << c.stored;
        EXPECT_EQ(buffer[n], '\0');
        // A null buffer returns the same length, which lets a caller size its buffer first.
        EXPECT_EQ(ini_.ReadList("S", "k", nullptr, 0, c.delimiter, c.trim), expectedLength) << c.stored;
    }

    Store(" a , b ,c ");
    std::vector<std::string> items{"stale"};
    // The vector form replaces earlier contents, trims by default and returns the item count.
    EXPECT_EQ(ini_.ReadList("S", "k", items), 3u);
    EXPECT_EQ(items, (std::vector<std::string>{"a", "b", "c"}));
}

// However small the buffer, the returned length leaves room for the final zero, and the last two
// bytes are zero. The buffer therefore always ends as a double-null list.
TEST_F(IniTest, ReadListIntoSmallBufferStaysDoubleNull) {
    Store("alpha,beta,gamma");
    for (DWORD size : {1u, 2u, 3u, 8u, 12u}) {
        std::vector<char> buffer(size, 'X');
        const DWORD n = ini_.ReadList("S", "k", buffer.data(), size);
        EXPECT_LE(n + 1, size) << size;
        EXPECT_EQ(buffer[size - 1], '\0') << size;
        if (size >= 2) {
            EXPECT_EQ(buffer[size - 2], '\0') << size;
        }
    }
    char exact[18];  // "alpha\0beta\0gamma\0" and the final zero
    // The sizes add up as 5+1 + 4+1 + 5+1 = 17, plus one closing zero for the 18-byte array.
    EXPECT_EQ(ini_.ReadList("S", "k", exact, sizeof exact), 17u);
    EXPECT_EQ(SplitList(exact), (std::vector<std::string>{"alpha", "beta", "gamma"}));
}

// A count of -1, or one larger than the list, writes every item, and 0 writes an empty value. A
// null delimiter means ",". A multi-character delimiter such as "; " is placed between items only.
TEST_F(IniTest, WriteListCounts) {
    const std::vector<std::string> items{"a", "b", "c"};
    struct Case {
        int count;
        const char* delimiter;
        const char* stored;
    };
    const Case cases[] = {{-1, ",", "a,b,c"}, {2, ",", "a,b"}, {3, ",", "a,b,c"}, {9, ",", "a,b,c"},
                          {0, ",", ""},       {1, ",", "a"},   {-1, "; ", "a; b; c"}, {-1, nullptr, "a,b,c"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(ini_.WriteList("S", "k", items, c.count, c.delimiter));
        EXPECT_EQ(Stored(), c.stored) << c.count;
    }
}

TEST_F(IniTest, HasKeyAndHasSection) {
    WriteFile(file_,
               "[Settings]\n"
               "present=1\n"
               "empty=\n"
               "sentinel={63788286-AE30-4D6B-95DF-3B451C1C79F9}\n"
               "[HotKeys]\n"
               "Volup hotkey=628\n");
    // Section and key names are matched ignoring case. A key with an empty value still exists.
    EXPECT_TRUE(ini_.HasKey("Settings", "present"));
    EXPECT_TRUE(ini_.HasKey("SETTINGS", "PRESENT"));
    EXPECT_TRUE(ini_.HasKey("Settings", "empty"));
    EXPECT_FALSE(ini_.HasKey("Settings", "sentinel"));
    EXPECT_FALSE(ini_.HasKey("Settings", "missing"));
    EXPECT_FALSE(ini_.HasKey("Missing", "present"));
    EXPECT_FALSE(ini_.HasKey(nullptr, "present"));
    EXPECT_FALSE(ini_.HasKey("Settings", nullptr));

    EXPECT_TRUE(ini_.HasSection("settings"));
    EXPECT_TRUE(ini_.HasSection("Hotkeys"));
    EXPECT_FALSE(ini_.HasSection("Meter_Settings"));
    EXPECT_FALSE(ini_.HasSection(nullptr));
    // Typed reads use the same case-insensitive lookup.
    EXPECT_EQ(ini_.ReadInt("Hotkeys", "VOLUP HOTKEY", 0), 628);
}

TEST_F(IniTest, RemoveKeyAndSection) {
    WriteFile(file_, "[A]\nx=1\ny=2\n[B]\nz=3\n");
    EXPECT_FALSE(ini_.RemoveKey("A", nullptr));  // must not remove the whole section
    EXPECT_FALSE(ini_.RemoveKey(nullptr, "x"));
    EXPECT_FALSE(ini_.RemoveSection(nullptr));
    EXPECT_TRUE(ini_.HasKey("A", "y"));
    // Removal matches names ignoring case and takes only the named key, leaving y.
    ASSERT_TRUE(ini_.RemoveKey("a", "X"));
    EXPECT_FALSE(ini_.HasKey("A", "x"));
    EXPECT_TRUE(ini_.HasKey("A", "y"));
    ASSERT_TRUE(ini_.RemoveSection("b"));
    EXPECT_FALSE(ini_.HasSection("B"));
    EXPECT_FALSE(ini_.WriteString(nullptr, "k", "v"));
    EXPECT_FALSE(ini_.WriteString("A", nullptr, "v"));
    EXPECT_TRUE(ini_.HasSection("A"));
    // A null section or key is refused, but a null value is stored as an empty string.
    ASSERT_TRUE(ini_.WriteString("A", "n", nullptr));  // null value writes the empty string
    EXPECT_TRUE(ini_.HasKey("A", "n"));
    EXPECT_EQ(ini_.ReadString("A", "n", "x"), "");
}

TEST_F(IniTest, CopyAndMoveSectionGuards) {
    const std::string original = "[A]\nk1=v1\nk2=v2\n\n[B]\nold=1\n";
    struct Case {
        const char* source;
        const char* target;
        BOOL failIfExists;
    };
    const Case refused[] = {
        {"A", "a", FALSE},        // same name ignoring case
        {"A", " a ", FALSE},
        {nullptr, "C", FALSE},
        {"A", nullptr, FALSE},
        {"Missing", "C", FALSE},
        {"A", "B", TRUE},         // target exists
    };
    // For every refused case, both Copy and Move are tried, and the file's bytes must stay
    // identical. A target that differs only in case or surrounding blanks counts as the source
    // itself.
    for (const Case& c : refused) {
        WriteFile(file_, original);
        EXPECT_FALSE(ini_.CopySection(c.source, c.target, c.failIfExists));
        EXPECT_FALSE(ini_.MoveSection(c.source, c.target, c.failIfExists));
        EXPECT_EQ(ReadFile(file_), original);
    }

    WriteFile(file_, original);
    // Without failIfExists, the copy replaces B entirely: its old key is gone, not merged.
    ASSERT_TRUE(ini_.CopySection("A", "B", FALSE));
    EXPECT_FALSE(ini_.HasKey("B", "old"));
    EXPECT_EQ(ini_.ReadString("B", "k1"), "v1");
    EXPECT_EQ(ini_.ReadString("B", "k2"), "v2");
    EXPECT_TRUE(ini_.HasSection("A"));

    // A move leaves the lines in their original order under the new name and removes the source.
    ASSERT_TRUE(ini_.MoveSection("A", "C", TRUE));
    EXPECT_FALSE(ini_.HasSection("A"));
    std::vector<std::string> lines;
    ini_.ListSectionLines("C", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"k1=v1", "k2=v2"}));
}

TEST_F(IniTest, CopyAndMoveKeyGuards) {
    const std::string original = "[A]\nk=v\nother=o\n[B]\nt=old\n";
    struct Case {
        const char* sourceSection;
        const char* sourceKey;
        const char* targetSection;
        const char* targetKey;
        BOOL failIfExists;
    };
    // Keys match ignoring case, so "T" finds the existing "t" and "a"/"K" is the source key
    // itself.
    const Case refused[] = {
        {"A", "k", "a", "K", FALSE},   // the same key
        {nullptr, "k", "B", "t", FALSE},
        {"A", nullptr, "B", "t", FALSE},
        {"A", "k", "B", nullptr, FALSE},
        {"A", "k", nullptr, "t", FALSE},
        {"A", "missing", "B", "t", FALSE},
        {"A", "k", "B", "T", TRUE},    // target exists
    };
    for (const Case& c : refused) {
        WriteFile(file_, original);
        EXPECT_FALSE(ini_.CopyKey(c.sourceSection, c.sourceKey, c.targetSection, c.targetKey, c.failIfExists));
        EXPECT_FALSE(ini_.MoveKey(c.sourceSection, c.sourceKey, c.targetSection, c.targetKey, c.failIfExists));
        EXPECT_EQ(ReadFile(file_), original);
    }

    WriteFile(file_, original);
    ASSERT_TRUE(ini_.CopyKey("A", "k", "B", "t", FALSE));
    EXPECT_EQ(ini_.ReadString("B", "t"), "v");
    // Copying within one section under another name is allowed.
    ASSERT_TRUE(ini_.CopyKey("A", "k", "A", "k2", TRUE));  // same section, other key
    EXPECT_EQ(ini_.ReadString("A", "k2"), "v");
    // Moving into a section that does not exist creates it.
    ASSERT_TRUE(ini_.MoveKey("A", "other", "New", "moved", TRUE));
    EXPECT_FALSE(ini_.HasKey("A", "other"));
    EXPECT_EQ(ini_.ReadString("New", "moved"), "o");
}

TEST_F(IniTest, ListsOfSectionsKeysAndLines) {
    // The second [ONE] repeats [One] ignoring case. It is listed once, under the first spelling,
    // and its key c is not reported. Key names are trimmed, and lines without a name are skipped.
    WriteFile(file_, "[One]\na=1\n b = 2 \nno equals sign\n=nameless\n[Two]\n[ONE]\nc=3\n");
    std::vector<std::string> names;
    EXPECT_EQ(ini_.ListSectionNames(names), 2u);
    EXPECT_EQ(names, (std::vector<std::string>{"One", "Two"}));
    std::vector<std::string> keys;
    EXPECT_EQ(ini_.ListKeyNames("one", keys), 2u);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));
    std::vector<std::string> lines;
    // Section lines are trimmed around '=' but otherwise kept whole, including lines without '='
    // and lines with an empty name.
    EXPECT_EQ(ini_.ListSectionLines("One", lines), 4u);
    EXPECT_EQ(lines, (std::vector<std::string>{"a=1", "b=2", "no equals sign", "=nameless"}));

    char buffer[64];
    EXPECT_EQ(ini_.ListKeyNames("One", buffer, sizeof buffer), 4u);
    EXPECT_EQ(SplitList(buffer), keys);
    EXPECT_EQ(ini_.ListKeyNames("One", nullptr, 0), 4u);

    // Sizes needed: the list's length + 2.
    const DWORD rawLength = 4 + 4 + 15 + 10;
    // With a null buffer, the size needed is the list plus two, so 35. "One\0Two\0" is 8, so its
    // query returns 10, and a missing section returns 2.
    EXPECT_EQ(ini_.ReadSectionRaw("One", nullptr, 0), rawLength + 2);
    EXPECT_EQ(ini_.ReadSectionRaw("One", buffer, sizeof buffer), rawLength);
    EXPECT_EQ(ini_.ListSectionNames(nullptr, 0), 8u + 2);
    EXPECT_EQ(ini_.ListSectionNames(buffer, sizeof buffer), 8u);
    EXPECT_EQ(ini_.ReadSectionRaw("Missing", nullptr, 0), 2u);
}

// The file holds 200 keys in one section and 300 sections, so a list read in fixed pieces must
// continue past the first.
TEST_F(IniTest, ListsLargerThanOneChunk) {
    std::string text = "[Section0]\n";
    for (int i = 0; i < 200; ++i) {
        text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    }
    for (int i = 1; i < 300; ++i) {
        text += "[Section" + std::to_string(i) + "]\nkey=" + std::to_string(i) + "\n";
    }
    WriteFile(file_, text);
    std::vector<std::string> names;
    EXPECT_EQ(ini_.ListSectionNames(names), 300u);
    EXPECT_EQ(names.back(), "Section299");
    EXPECT_TRUE(ini_.HasSection("section299"));
    std::vector<std::string> keys;
    EXPECT_EQ(ini_.ListKeyNames("Section0", keys), 200u);
    EXPECT_EQ(keys.back(), "Key199");
    // The copy carries all 200 keys, the last one included.
    ASSERT_TRUE(ini_.CopySection("Section0", "Copy", TRUE));
    EXPECT_EQ(ini_.ReadInt("Copy", "Key199", -1), 199);
}

// Two objects on the same file see each other's writes. A write spelled in other case updates the
// existing key and keeps the section's first spelling, so only "HotKeys" is listed.
TEST_F(IniTest, SettingsProgramAndAgentSpellingsMeet) {
    CIni settingsProgram(file_.c_str());
    ASSERT_TRUE(settingsProgram.WriteInt("HotKeys", "Volup hotkey", 628));
    ASSERT_TRUE(settingsProgram.WriteInt("HotKeys", "Volup modifier", 11));
    EXPECT_EQ(ini_.ReadInt("HotKeys", "VOLUP HOTKEY", 0), 628);
    EXPECT_EQ(ini_.ReadInt("Hotkeys", "VOLUP MODIFIER", 0), 11);
    ASSERT_TRUE(ini_.WriteInt("HOTKEYS", "VOLUP MODIFIER", 3));
    EXPECT_EQ(settingsProgram.ReadInt("HotKeys", "Volup modifier", 0), 3);
    std::vector<std::string> names;
    ini_.ListSectionNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"HotKeys"}));
}

TEST_F(IniTest, JunkFilesDoNotCrash) {
    std::string binary;
    // This builds 70000 bytes of varied values, including zeros.
    for (int i = 0; i < 70000; ++i) {
        binary += static_cast<char>((i * 7919) % 251);
    }
    const std::string hugeLine(100 * 1024, 'x');
    // The contents are pure binary, a NUL inside a value, a 100 KiB line, keys before any section,
    // and leading NULs.
    const std::string contents[] = {
        binary,
        "[S]\nk=12\0garbage\n"s + binary,
        "[S]\nk=" + hugeLine + "\n",
        "k=1\nno sections at all\n",
        "\0\0\0\0[S]\nk=3\n"s,
    };
    for (const std::string& content : contents) {
        WriteFile(file_, content);
        ini_.ReadString("S", "k");
        ini_.ReadInt("S", "k", 0);
        ini_.ReadBool("S", "k", FALSE);
        ini_.ReadDouble("S", "k", 0.0);
        ini_.ReadPoint("S", "k", POINT{});
        std::vector<std::string> items;
        ini_.ListSectionNames(items);
        ini_.ListKeyNames("S", items);
        ini_.ReadList("S", "k", items);
        ini_.HasSection("S");
        // After each damaged file, a write to a new section must still succeed and read back.
        ASSERT_TRUE(ini_.WriteInt("Fresh", "value", 5));
        EXPECT_EQ(ini_.ReadInt("Fresh", "value", 0), 5);
    }
    // The readable parts of damaged files still read.
    WriteFile(file_, "[S]\nk=12\0garbage\n"s + binary);
    // Reading stops at the embedded NUL, leaving "12".
    EXPECT_EQ(ini_.ReadInt("S", "k", 0), 12);
    WriteFile(file_, "[S]\nk=" + hugeLine + "\n");
    EXPECT_EQ(ini_.ReadString("S", "k"), hugeLine);
    // The all-'x' line parses as 0 rather than falling back to 7.
    EXPECT_EQ(ini_.ReadInt("S", "k", 7), 0);
}

// Names are sorted so the before and after listings compare regardless of directory order.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A CIni without a path reads only defaults. Its writes and removals fail, and its lists come back
// empty with any old contents cleared. The unchanged directory listing shows that no file was
// created as a side effect.
TEST_F(IniTest, ObjectWithoutPathReadsDefaultsAndWritesNothing) {
    const std::vector<std::string> before = FolderEntries(".");
    CIni none;
    EXPECT_EQ(none.GetFilePath(), "");
    EXPECT_EQ(none.ReadString("S", "k", "dflt"), "dflt");
    EXPECT_EQ(none.ReadInt("S", "k", 42), 42);
    EXPECT_EQ(none.ReadBool("S", "k", TRUE), TRUE);
    EXPECT_FALSE(none.HasSection("S"));
    EXPECT_FALSE(none.HasKey("S", "k"));
    EXPECT_FALSE(none.WriteString("S", "k", "v"));
    EXPECT_FALSE(none.WriteInt("S", "k", 1));
    EXPECT_FALSE(none.RemoveSection("S"));
    std::vector<std::string> names{"stale"};
    EXPECT_EQ(none.ListSectionNames(names), 0u);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(FolderEntries("."), before);
}

TEST_F(IniTest, FilePathIsCopiedAndCanBeCleared) {
    std::string path = file_;
    CIni other(path.c_str());
    // Changing the caller's string must not reach the object.
    path[0] = 'X';  // the object keeps its own copy
    EXPECT_EQ(other.GetFilePath(), file_);
    char buffer[8];
    // An 8-byte buffer holds 7 characters and the terminator, and the call returns 7.
    EXPECT_EQ(other.GetFilePath(buffer, sizeof buffer), 7u);
    EXPECT_EQ(std::string(buffer), file_.substr(0, 7));
    ASSERT_TRUE(other.WriteInt("S", "k", 1));
    EXPECT_EQ(ini_.ReadInt("S", "k", 0), 1);

    // Clearing the path returns the object to the state of one built without a path.
    other.SetFilePath(nullptr);
    EXPECT_EQ(other.GetFilePath(), "");
    EXPECT_EQ(other.ReadInt("S", "k", 9), 9);
    EXPECT_FALSE(other.WriteInt("S", "k", 2));

    const std::string second = folder_.file("second.ini");
    // After the new path is set, writes go to second.ini, and the first file keeps its 1.
    other.SetFilePath(second.c_str());
    ASSERT_TRUE(other.WriteInt("S", "k", 3));
    EXPECT_EQ(ini_.ReadInt("S", "k", 0), 1);
    EXPECT_EQ(CIni(second.c_str()).ReadInt("S", "k", 0), 3);
}

}  // namespace
}  // namespace brev
