// Skin file value kinds, skin paths and the description section.

#include <gtest/gtest.h>

#include "common/ini/ini.h"
#include "common/skin/skin_keys.h"
#include "common/skin/skin_path.h"
#include "common/skin/skin_values.h"
#include "tests/support/process/temp_dir.h"

namespace brev::skin {
namespace {

// Numbers are taken modulo 256: "300,-1,256" gives 300-256=44, -1+256=255 and 256-256=0. Missing
// parts stay 0. The first character that is not a digit stops the reading, so "7,x,9" gives 7,0,0
// and "10 ,20,30" gives 10,0,0. Leading blanks, a plus sign and junk after the third number are
// all accepted.
TEST(SkinValuesTest, Colours) {
    const std::vector<std::pair<std::string, Rgb>> cases = {
        {"255, 128,0", {255, 128, 0}},
        {"10,20,30", {10, 20, 30}},
        {"", {0, 0, 0}},
        {"12", {12, 0, 0}},
        {"1,2", {1, 2, 0}},
        {"abc", {0, 0, 0}},
        {"7,x,9", {7, 0, 0}},
        {"10 ,20,30", {10, 0, 0}},  // a blank before a comma ends the reading
        {"  4,+5,6junk", {4, 5, 6}},
        {"300,-1,256", {44, 255, 0}},
        {"-256,512,-257", {0, 0, 255}},
    };
    // Streaming the input text into the expectation makes a failure name the case that broke.
    for (const auto& [text, rgb] : cases) EXPECT_EQ(ParseColour(text), rgb) << text;
    // A number far past any integer: read modulo 256 digit by digit, no overflow.
    // 10^23 = 2^23 * 5^23, a multiple of 256.
    EXPECT_EQ(ParseColour("100000000000000000000000,1,1"), (Rgb{0, 1, 1}));
    // 10^23 + 1 leaves 1 modulo 256, so only the added digit survives.
    EXPECT_EQ(ParseColour("100000000000000000000001,1,1"), (Rgb{1, 1, 1}));
}

// The alpha and each colour part are cut to their low byte. 456 = 256+200 gives 0xC8 and 257 gives
// 0x01, so the last case packs to 0xC8010203.
TEST(SkinValuesTest, TextArgbTakesTheAlphaAsTopByte) {
    EXPECT_EQ(TextArgb(200, {255, 128, 0}), 0xC8FF8000u);
    EXPECT_EQ(TextArgb(255, {0, 0, 0}), 0xFF000000u);
    EXPECT_EQ(TextArgb(0, {1, 2, 3}), 0x00010203u);
    EXPECT_EQ(TextArgb(456, {256 + 1, 2, 3}), 0xC8010203u);
}

// Only these exact, case-sensitive words are recognised. BoldItalic is Bold|Italic = 3. Any other
// spelling, such as "bold", "StrikeOut" or "Bold Italic", falls back to 0, the regular style.
TEST(SkinValuesTest, StyleWords) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"Regular", 0},    {"Bold", 1},      {"Italic", 2}, {"BoldItalic", 3}, {"Underline", 4},
        {"Strikeout", 8},  {"bold", 0},      {"", 0},       {"Bold Italic", 0}, {"StrikeOut", 0},
    };
    for (const auto& [word, bits] : cases) EXPECT_EQ(ParseStyle(word), bits) << word;
}

// Only the lowercase words parse. Anything else gives an empty optional rather than a default
// mode.
TEST(SkinValuesTest, AnimationWords) {
    EXPECT_EQ(ParseAnimation("meter"), AnimMode::Meter);
    EXPECT_EQ(ParseAnimation("frames"), AnimMode::Frames);
    for (const char* other : {"Meter", "Frames", "FRAMES", "", "meters", " meter"})
        EXPECT_FALSE(ParseAnimation(other).has_value()) << other;
}

// The text is the label, a space, then the number right-aligned in two places. 5 becomes " 5",
// giving "Vol  5", while 100 spills to three digits, giving "Vol 100". Brightness adds a percent
// sign.
TEST(SkinValuesTest, LevelTexts) {
    EXPECT_EQ(VolumeText("Vol", 5), "Vol  5");
    EXPECT_EQ(VolumeText("Volume", 7), "Volume  7");
    EXPECT_EQ(VolumeText("Vol", 100), "Vol 100");
    EXPECT_EQ(VolumeText("", 42), " 42");
    EXPECT_EQ(BrightnessText("Bright", 5), "Bright  5%");
    EXPECT_EQ(BrightnessText("Bright", 100), "Bright 100%");
}

// Backslashes in the value become slashes, and the value is appended to the skin file's folder,
// trailing slash included. An empty value yields an empty path, and a skin file with no folder
// part yields the value alone.
TEST(SkinPathTest, JoinedToTheSkinFilesFolder) {
    struct Case {
        std::string skinFile;
        std::string value;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"/opt/Brevilune/Skins/Blue.ini", "Blue\\vol.png", "/opt/Brevilune/Skins/Blue/vol.png"},
        {"/opt/Brevilune/Skins/Blue.ini", "Blue/vol.png", "/opt/Brevilune/Skins/Blue/vol.png"},
        {"/opt/Brevilune/Skins/Blue.ini", "vol.png", "/opt/Brevilune/Skins/vol.png"},
        {"/opt/Brevilune/Skins/Blue.ini", "", ""},
        // No skin file: the value alone.
        {"", "vol.png", "vol.png"},
        {"Blue.ini", "vol.png", "vol.png"},
        // Absolute values are appended like any other.
        {"/s/Blue.ini", "/etc/passwd", "/s//etc/passwd"},
        {"/s/Blue.ini", "Icons\\", "/s/Icons/"},
    };
    for (const auto& c : cases) EXPECT_EQ(JoinSkinPath(c.skinFile, c.value), c.path) << c.value;
}

// The folder "/s/" plus kMaxSkinPath - 3 characters gives 259, the longest accepted. One more
// character makes the join return an empty string instead of a cut-down path.
TEST(SkinPathTest, LongerThan259CharactersIsNoPath) {
    const std::string skinFile = "/s/skin.ini";  // folder "/s/" is 3 characters
    const std::string fits(kMaxSkinPath - 3, 'a');
    EXPECT_EQ(JoinSkinPath(skinFile, fits).size(), 259u);
    EXPECT_EQ(JoinSkinPath(skinFile, fits + "b"), "");
}

// Section and key lookup ignores case. An empty value, a missing section or a default-built CIni
// all give an empty path.
TEST(SkinPathTest, BuildSkinPathReadsTheSkinFile) {
    brev::test::TempDir dir;
    const std::string file = dir.file("Blue.ini");
    ASSERT_TRUE(brev::test::WriteFile(file, "[Volume_Back]\nImage=Blue\\back.png\n[Glass]\nImage=\n"));
    CIni skinFile(file.c_str());
    EXPECT_EQ(BuildSkinPath(skinFile, kVolumeBack, kImage), dir.path() + "/Blue/back.png");
    EXPECT_EQ(BuildSkinPath(skinFile, "VOLUME_BACK", "image"), dir.path() + "/Blue/back.png");
    EXPECT_EQ(BuildSkinPath(skinFile, kGlass, kImage), "");
    EXPECT_EQ(BuildSkinPath(skinFile, kCdBack, kImage), "");
    CIni none;
    EXPECT_EQ(BuildSkinPath(none, kVolumeBack, kImage), "");
}

// Each line puts its label before the value, and the preview is resolved like any skin path. An
// empty Website counts as absent, while a non-empty Email yields a mailto link.
TEST(SkinDescriptionTest, AboutSection) {
    brev::test::TempDir dir;
    const std::string file = dir.file("Blue.ini");
    ASSERT_TRUE(brev::test::WriteFile(file,
                                      "[About]\nName=Blue Glass\nAuthor=A. Painter\nComment=Calm\n"
                                      "Preview=Blue\\preview.png\nWebsite=\nEmail=a@example.org\n"));
    CIni skinFile(file.c_str());
    const SkinDescription d = ReadSkinDescription(skinFile);
    EXPECT_EQ(d.NameLine(), "Skin Name: Blue Glass");
    EXPECT_EQ(d.AuthorLine(), "Author: A. Painter");
    EXPECT_EQ(d.CommentLine(), "Comment: Calm");
    EXPECT_EQ(d.preview, dir.path() + "/Blue/preview.png");
    EXPECT_FALSE(d.HasWebsite());
    EXPECT_TRUE(d.HasEmail());
    EXPECT_EQ(d.MailtoLink(), "mailto:a@example.org");
}

}  // namespace
}  // namespace brev::skin
