// The meter skin file as the layers and the chooser read it.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "common/ini/ini.h"
#include "meters/skin/meter_skin.h"
#include "meters/skin/meter_skin_keys.h"
#include "tests/support/process/temp_dir.h"

namespace brev::meters {
namespace {

using test::TempDir;
using test::WriteFile;

// Checks how meter skin files are located, read into per-layer settings and listed for the skin
// chooser. The MeterSkinTest fixture makes an installation TempDir and creates its Meter Skins
// folder in SetUp; Skin writes a named file there and returns its path for CIni. install is
// declared before folder, so the folder path is built from an existing TempDir. Reads go through
// ReadChannelSkin, ReadBackSkin and ReadGlassSkin on a CIni over the written file, while
// ListMeterSkins scans the folder itself.
struct MeterSkinTest : ::testing::Test {
    TempDir install;
    std::string folder = MeterSkinsFolder(install.path());
    void SetUp() override { ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0); }
    std::string Skin(const std::string& name, const std::string& text) const {
        const std::string path = MeterSkinFilePath(install.path(), name);
        WriteFile(path, text);
        return path;
    }
};

TEST_F(MeterSkinTest, SkinFilesLieInTheMeterSkinsFolderOfTheInstallation) {
    // The folder name has a blank in it and sits directly under the installation path.
    EXPECT_EQ(folder, install.path() + "/Meter Skins");
    EXPECT_EQ(MeterSkinFilePath(install.path(), "Classic.ini"), install.path() + "/Meter Skins/Classic.ini");
    // No skin chosen yet: the path names the folder, which no INI read finds.
    EXPECT_EQ(MeterSkinFilePath(install.path(), ""), install.path() + "/Meter Skins/");
}

TEST_F(MeterSkinTest, ChannelSectionsGiveModeFramesFlipPictureAndOffset) {
    const CIni skin(Skin("Classic.ini",
                         "[Left_Channel]\nanimation=frames\nframes=30\nImage=Classic\\left.png\npos_x=12\npos_y=-3\n"
                         "[RIGHT_CHANNEL]\nANIMATION=meter\nFrames=10\nflip=FlipHorizontal\nimage=Classic\\right.png\n")
                        .c_str());
    const ChannelSkin left = ReadChannelSkin(skin, kLeftChannel);
    EXPECT_EQ(left.mode, AnimMode::Frames);
    EXPECT_EQ(left.frames, 30);
    // No flip key gives an empty flip word.
    EXPECT_EQ(left.flip, "");
    // The backslash in the Image value becomes a slash, and the path is rooted at the skins
    // folder.
    EXPECT_EQ(left.image, folder + "/Classic/left.png");
    EXPECT_EQ(left.offset.x, 12);
    EXPECT_EQ(left.offset.y, -3);

    // Section and key names match in any case.
    const ChannelSkin right = ReadChannelSkin(skin, kRightChannel);
    EXPECT_EQ(right.mode, AnimMode::Meter);
    EXPECT_EQ(right.frames, 10);
    EXPECT_EQ(right.flip, "FlipHorizontal");
    EXPECT_EQ(right.image, folder + "/Classic/right.png");
    // pos_x and pos_y are absent on the right, so the offset is 0,0.
    EXPECT_EQ(right.offset.x, 0);
    EXPECT_EQ(right.offset.y, 0);
}

TEST_F(MeterSkinTest, AnimationWordsCompareExactlyAndAnythingElseKeepsTheOldMode) {
    struct Case {
        const char* word;
        std::optional<AnimMode> mode;
    };
    // Only the exact lower-case words set a mode; capitalised, empty and unknown words give
    // nullopt, even though key names match in any case.
    const Case cases[] = {{"meter", AnimMode::Meter}, {"frames", AnimMode::Frames}, {"Frames", std::nullopt},
                          {"METER", std::nullopt},    {"", std::nullopt},           {"strip", std::nullopt}};
    for (const Case& c : cases) {
        // Each round overwrites Word.ini, and a new CIni reads the new text.
        const CIni skin(Skin("Word.ini", std::string("[Left_Channel]\nanimation=") + c.word + "\n").c_str());
        EXPECT_EQ(ReadChannelSkin(skin, kLeftChannel).mode, c.mode) << c.word;
    }
}

TEST_F(MeterSkinTest, MissingValuesGiveDefaultsAndNoPicture) {
    const CIni skin(Skin("Bare.ini", "[Left_Channel]\nImage=\n").c_str());
    const ChannelSkin left = ReadChannelSkin(skin, kLeftChannel);
    EXPECT_FALSE(left.mode.has_value());
    // No frames key gives 0 frames.
    EXPECT_EQ(left.frames, 0);
    EXPECT_EQ(left.image, "");  // empty, never the skin folder alone
    const ChannelSkin absent = ReadChannelSkin(skin, kRightChannel);
    EXPECT_EQ(absent.image, "");
    // The file has no Channels_Back or Channels_Glass section, so both pictures are empty too.
    EXPECT_EQ(ReadBackSkin(skin).image, "");
    EXPECT_EQ(ReadGlassSkin(skin).image, "");
}

TEST_F(MeterSkinTest, BackAndGlassPictures) {
    const CIni skin(Skin("Pair.ini",
                         "[Channels_Back]\nImage=Pair\\back.png\nFlip=FlipBoth\n"
                         "[Channels_Glass]\nImage=Pair\\glass.png\nFlip=FlipVertical\npos_x=4\npos_y=5\n")
                        .c_str());
    const PictureSkin back = ReadBackSkin(skin);
    EXPECT_EQ(back.image, folder + "/Pair/back.png");
    // The back picture reads its Flip key as written.
    EXPECT_EQ(back.flip, "FlipBoth");
    const PictureSkin glass = ReadGlassSkin(skin);
    EXPECT_EQ(glass.image, folder + "/Pair/glass.png");
    EXPECT_EQ(glass.flip, "");  // the glass reads no flip word
    EXPECT_EQ(glass.offset.x, 4);
    EXPECT_EQ(glass.offset.y, 5);
}

TEST_F(MeterSkinTest, TheListTakesIniFilesOnlyWithTheirTitlesAndNames) {
    // The files stay empty, because only the entries in the folder matter here.
    Skin("Classic.ini", "");
    Skin("Loud.INI", "");
    Skin("two.dots.ini", "");
    Skin("notes.txt", "");
    Skin("ini", "");
    // A folder with an ini name is not listed, and neither is the plain folder Classic.
    ASSERT_EQ(::mkdir((folder + "/Folder.ini").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((folder + "/Classic").c_str(), 0755), 0);

    std::set<std::pair<std::string, std::string>> listed;
    // The pairs are collected into a set, so the check does not depend on listing order.
    for (const ListedSkin& s : ListMeterSkins(folder)) listed.insert({s.title, s.fileName});
    const std::set<std::pair<std::string, std::string>> expected{
        {"Classic", "Classic.ini"}, {"Loud", "Loud.INI"}, {"two.dots", "two.dots.ini"}};
    EXPECT_EQ(listed, expected);
}

TEST_F(MeterSkinTest, TheListFollowsTheFolderOrderAndStopsAt260) {
    // 265 files, more than the list holds.
    for (int i = 0; i < 265; ++i) Skin("skin" + std::to_string(i) + ".ini", "");
    const std::vector<ListedSkin> listed = ListMeterSkins(folder);
    ASSERT_EQ(listed.size(), kMaxListedSkins);
    // The same order on every listing: list positions stay meaningful.
    const std::vector<ListedSkin> again = ListMeterSkins(folder);
    // Two listings of an unchanged folder give the same file at each position.
    for (std::size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(listed[i].fileName, again[i].fileName);
    std::set<std::string> names;
    for (const ListedSkin& s : listed) names.insert(s.fileName);
    // No file name repeats within the capped list.
    EXPECT_EQ(names.size(), kMaxListedSkins);
}

TEST(MeterSkinListTest, AMissingFolderListsNothing) {
    // A folder that does not exist gives an empty list instead of failing.
    EXPECT_TRUE(ListMeterSkins("/nonexistent/Meter Skins").empty());
}

}  // namespace
}  // namespace brev::meters
