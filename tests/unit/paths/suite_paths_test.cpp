// Where skins are found: the user's folder beside the shipped one, the
// user's copy of a name winning, and the settings file's folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/paths/suite_paths.h"
#include "tests/support/process/temp_dir.h"

namespace brev {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteFile;

// Three-folder construction gives the installed, non-portable layout. The TempDir members are
// declared before paths, so they exist when its constructor uses their paths.
class SuitePathsTest : public ::testing::Test {
protected:
    SuitePathsTest() : paths(programs.path(), config.file("brevilune"), data.file("brevilune")) {}

    // Makes the shipped folder on demand and writes a skin there; an ASSERT failing inside this
    // void helper only returns from the helper.
    void Shipped(SkinKind kind, const std::string& name) const {
        fs::create_directories(paths.ShippedSkinFolder(kind));
        ASSERT_TRUE(WriteFile(paths.ShippedSkinFolder(kind) + "/" + name, "[About]\nName=shipped\n"));
    }
    // Same as Shipped but in the user's skin folder, with a different About name so the two copies
    // can be told apart.
    void User(SkinKind kind, const std::string& name) const {
        fs::create_directories(paths.UserSkinFolder(kind));
        ASSERT_TRUE(WriteFile(paths.UserSkinFolder(kind) + "/" + name, "[About]\nName=user\n"));
    }
    // Each listed file's name, with " (user)" added when it comes from the user folder, so one
    // vector compare checks both source and order.
    static std::vector<std::string> Names(const std::vector<ListedSkinFile>& skins) {
        std::vector<std::string> names;
        for (const ListedSkinFile& s : skins) names.push_back(s.fileName + (s.user ? " (user)" : ""));
        return names;
    }

    TempDir programs;
    TempDir config;
    TempDir data;
    SuitePaths paths;
};

TEST_F(SuitePathsTest, UserSkinsAreListedWithTheShippedOnesAndWinByFileName) {
    Shipped(SkinKind::Agent, "Nocturne.ini");
    Shipped(SkinKind::Agent, "Daybreak.ini");
    User(SkinKind::Agent, "nightfall.ini");
    User(SkinKind::Agent, "Nocturne.ini");
    // A name differing only in case is another file, so another skin.
    User(SkinKind::Agent, "daybreak.INI");

    const std::vector<ListedSkinFile> skins = paths.ListSkins(SkinKind::Agent);
    // The user's Nocturne.ini replaces the shipped one. daybreak.INI is listed beside
    // Daybreak.ini. The order puts nightfall before Nocturne, so capital letters do not sort
    // first.
    EXPECT_EQ(Names(skins), (std::vector<std::string>{"Daybreak.ini", "daybreak.INI (user)", "nightfall.ini (user)",
                                                      "Nocturne.ini (user)"}));
    ASSERT_EQ(skins.size(), 4u);
    // The title is the file name without its .ini ending.
    EXPECT_EQ(skins[2].title, "nightfall");
    EXPECT_EQ(skins[1].title, "daybreak");
    EXPECT_EQ(skins[3].path, paths.UserSkinFolder(SkinKind::Agent) + "/Nocturne.ini");
    EXPECT_EQ(skins[0].path, programs.path() + "/Skins/Daybreak.ini");

    // SkinFile looks in the user folder first and uses the shipped folder when the user has no
    // such file.
    EXPECT_EQ(paths.SkinFile(SkinKind::Agent, "Nocturne.ini"), data.path() + "/brevilune/Skins/Nocturne.ini");
    EXPECT_EQ(paths.SkinFile(SkinKind::Agent, "Daybreak.ini"), programs.path() + "/Skins/Daybreak.ini");
    // Neither has it: the shipped place, which a caller finds missing.
    EXPECT_EQ(paths.SkinFile(SkinKind::Agent, "Gone.ini"), programs.path() + "/Skins/Gone.ini");
    // An empty name still joins onto the shipped folder, giving the folder path with a trailing
    // slash.
    EXPECT_EQ(paths.SkinFile(SkinKind::Agent, ""), programs.path() + "/Skins/");

    // The shipped list alone, for a first start.
    EXPECT_EQ(Names(paths.ListShippedSkins(SkinKind::Agent)),
              (std::vector<std::string>{"Daybreak.ini", "Nocturne.ini"}));
}

// The skin shown while Settings.ini names none: the first shipped one in
// name order (the one the agent's first start names), the user's first
// when none ships; a named skin is that file or none, never another.
TEST_F(SuitePathsTest, TheDefaultSkinIsTheFirstShippedOneAndANamedSkinIsNeverSwapped) {
    // With no skins of a kind there is no default and choosing no name gives an empty path.
    EXPECT_EQ(paths.DefaultSkinFileName(SkinKind::Meter), "");
    EXPECT_EQ(paths.ChosenSkinFile(SkinKind::Meter, ""), "");
    User(SkinKind::Meter, "Aurora.ini");
    // The user's skin is the default only while nothing of that kind ships.
    EXPECT_EQ(paths.DefaultSkinFileName(SkinKind::Meter), "Aurora.ini");
    Shipped(SkinKind::Meter, "nocturne.ini");
    Shipped(SkinKind::Meter, "Daybreak.ini");
    // Daybreak.ini wins over nocturne.ini and over the user's Aurora.ini, although Aurora sorts
    // first by name.
    EXPECT_EQ(paths.DefaultSkinFileName(SkinKind::Meter), "Daybreak.ini");
    EXPECT_EQ(paths.ChosenSkinFile(SkinKind::Meter, ""), programs.path() + "/Meter Skins/Daybreak.ini");
    EXPECT_EQ(paths.ChosenSkinFile(SkinKind::Meter, "Aurora.ini"), data.path() + "/brevilune/Meter Skins/Aurora.ini");
    EXPECT_EQ(paths.ChosenSkinFile(SkinKind::Meter, "nocturne.ini"), programs.path() + "/Meter Skins/nocturne.ini");
    // A named skin that no folder holds gives an empty path, not the default.
    EXPECT_EQ(paths.ChosenSkinFile(SkinKind::Meter, "Gone.ini"), "");
    EXPECT_EQ(paths.DefaultSkinFileName(SkinKind::Agent), "") << "the kinds keep apart";
}

TEST_F(SuitePathsTest, TheTwoKindsKeepToTheirOwnFolders) {
    Shipped(SkinKind::Meter, "Classic.ini");
    User(SkinKind::Meter, "Mine.ini");
    Shipped(SkinKind::Agent, "Nocturne.ini");
    EXPECT_EQ(Names(paths.ListSkins(SkinKind::Meter)), (std::vector<std::string>{"Classic.ini", "Mine.ini (user)"}));
    EXPECT_EQ(Names(paths.ListSkins(SkinKind::Agent)), (std::vector<std::string>{"Nocturne.ini"}));
    EXPECT_EQ(paths.SkinFile(SkinKind::Meter, "Mine.ini"), data.path() + "/brevilune/Meter Skins/Mine.ini");
    // Mine.ini exists only as a meter user skin, so the agent lookup falls back to the shipped
    // agent folder.
    EXPECT_EQ(paths.SkinFile(SkinKind::Agent, "Mine.ini"), programs.path() + "/Skins/Mine.ini");
}

// Left out of the list: a non-.ini file, a file named only .ini, a folder named like a skin and a
// dangling link. A link to a regular file under a .ini name is listed.
TEST_F(SuitePathsTest, OnlyIniFilesAreSkins) {
    Shipped(SkinKind::Agent, "Real.ini");
    Shipped(SkinKind::Agent, "notes.txt");
    Shipped(SkinKind::Agent, ".ini");
    fs::create_directories(paths.ShippedSkinFolder(SkinKind::Agent) + "/Folder.ini");
    User(SkinKind::Agent, "Linked-target.txt");
    fs::create_symlink(paths.UserSkinFolder(SkinKind::Agent) + "/Linked-target.txt",
                       paths.UserSkinFolder(SkinKind::Agent) + "/Linked.ini");
    fs::create_symlink(paths.UserSkinFolder(SkinKind::Agent) + "/nothing",
                       paths.UserSkinFolder(SkinKind::Agent) + "/Dangling.ini");
    // A user folder that is a file holds no skins and breaks nothing.
    ASSERT_TRUE(WriteFile(paths.UserSkinFolder(SkinKind::Meter), "not a folder"));

    EXPECT_EQ(Names(paths.ListSkins(SkinKind::Agent)), (std::vector<std::string>{"Linked.ini (user)", "Real.ini"}));
    // The meter user folder is a plain file, so the meter list holds nothing.
    EXPECT_TRUE(paths.ListSkins(SkinKind::Meter).empty());
    // A folder named like a skin is not taken for the user's copy.
    fs::create_directories(paths.UserSkinFolder(SkinKind::Agent) + "/Real.ini");
    // With only a folder under that user path, the lookup falls back to the shipped file.
    EXPECT_EQ(paths.SkinFile(SkinKind::Agent, "Real.ini"), programs.path() + "/Skins/Real.ini");
}

// 300 skins in all, while the list stops at kMaxListedSkinFiles.
TEST_F(SuitePathsTest, ListsStopAtTheirLimit) {
    for (int i = 0; i < 150; ++i) Shipped(SkinKind::Agent, "s" + std::to_string(1000 + i) + ".ini");
    for (int i = 0; i < 150; ++i) User(SkinKind::Agent, "u" + std::to_string(1000 + i) + ".ini");
    const std::vector<ListedSkinFile> skins = paths.ListSkins(SkinKind::Agent);
    ASSERT_EQ(skins.size(), kMaxListedSkinFiles);
    EXPECT_EQ(skins.front().fileName, "s1000.ini");
    // The list starts at s1000 and ends at u1109: all 150 shipped names, then u1000 through u1109,
    // 260 entries.
    EXPECT_EQ(skins.back().fileName, "u1109.ini");
}

// The one-argument form is portable: the config folder is the program folder, and skins found
// there are not marked as the user's.
TEST(SuitePathsPortableTest, EverythingLiesBesideThePrograms) {
    TempDir dir;
    const SuitePaths paths(dir.path());
    EXPECT_TRUE(paths.IsPortable());
    EXPECT_EQ(paths.ConfigFolder(), dir.path());
    EXPECT_EQ(paths.SettingsFile(), dir.path() + "/Settings.ini");
    fs::create_directories(dir.file("Skins"));
    ASSERT_TRUE(WriteFile(dir.file("Skins/Mine.ini"), "[About]\n"));
    ASSERT_EQ(paths.ListSkins(SkinKind::Agent).size(), 1u);
    EXPECT_FALSE(paths.ListSkins(SkinKind::Agent)[0].user);
    EXPECT_EQ(paths.SkinFile(SkinKind::Agent, "Mine.ini"), dir.path() + "/Skins/Mine.ini");
    // The config folder is the existing program folder, so there is nothing to make and the call
    // succeeds.
    EXPECT_TRUE(paths.MakeConfigFolder());
}

// MakeConfigFolder makes the missing a and b folders as well. Only the last folder's mode is
// checked: 0700. A second call on an existing folder still succeeds.
TEST(SuitePathsConfigFolderTest, MadePrivateWithWhatLeadsToIt) {
    TempDir dir;
    const SuitePaths paths("/usr/lib/brevilune", dir.file("a/b/brevilune"), "");
    EXPECT_TRUE(paths.MakeConfigFolder());
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("a/b/brevilune").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(paths.MakeConfigFolder());  // there already

    ASSERT_TRUE(WriteFile(dir.file("file"), ""));
    // The call fails when the config path is a file, lies under a file, or is empty.
    EXPECT_FALSE(SuitePaths("/p", dir.file("file"), "").MakeConfigFolder());
    EXPECT_FALSE(SuitePaths("/p", dir.file("file/brevilune"), "").MakeConfigFolder());
    EXPECT_FALSE(SuitePaths("/p", "", "").MakeConfigFolder());
}

}  // namespace
}  // namespace brev
