// The settings file a first start writes, and the one it never touches.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "agent/first_settings.h"
#include "common/ini/ini.h"
#include "common/paths/suite_paths.h"
#include "tests/support/process/temp_dir.h"
#include "tests/unit/agent/agent_rig.h"

namespace brev::test {
namespace {

namespace fs = std::filesystem;

class FirstSettingsTest : public ::testing::Test {
protected:
    FirstSettingsTest() : paths(programs.path(), config.file("deep/brevilune"), data.file("brevilune")) {
        fs::create_directories(paths.ShippedSkinFolder(SkinKind::Agent));
        fs::create_directories(paths.UserSkinFolder(SkinKind::Agent));
    }
    void Shipped(const std::string& name) const {
        ASSERT_TRUE(WriteFile(paths.ShippedSkinFolder(SkinKind::Agent) + "/" + name, "[About]\n"));
    }

    TempDir programs;
    TempDir config;
    TempDir data;
    SuitePaths paths;
};

TEST_F(FirstSettingsTest, NamesTheFirstShippedSkinInAFolderOfItsOwn) {
    Shipped("nocturne.ini");
    Shipped("Daybreak.ini");
    // The user's skins are the user's choice to make, not the first start's.
    ASSERT_TRUE(WriteFile(paths.UserSkinFolder(SkinKind::Agent) + "/Aaa.ini", "[About]\n"));
    ASSERT_TRUE(WriteFirstSettings(paths));
    EXPECT_EQ(ReadFile(paths.SettingsFile()), "[Settings]\nSkinName=Daybreak.ini\n");
    EXPECT_EQ(CIni(paths.SettingsFile().c_str()).ReadString("Settings", "SkinName"), "Daybreak.ini");
    struct stat st {};
    ASSERT_EQ(::stat(paths.ConfigFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Nothing is written beside the programs.
    EXPECT_FALSE(fs::exists(programs.file("Settings.ini")));
    // A second start finds it and writes nothing.
    EXPECT_FALSE(WriteFirstSettings(paths));
}

TEST_F(FirstSettingsTest, AnExistingFileIsNeverRewritten) {
    Shipped("Daybreak.ini");
    fs::create_directories(paths.ConfigFolder());
    for (const std::string text : {"", "[Settings]\nAlpha=100\n", "[Settings]\nSkinName=\n", "junk without sections"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(WriteFile(paths.SettingsFile(), text));
        EXPECT_FALSE(WriteFirstSettings(paths));
        EXPECT_EQ(ReadFile(paths.SettingsFile()), text);
    }
    // A link, even one pointing nowhere, is the user's as well.
    fs::remove(paths.SettingsFile());
    fs::create_symlink(config.file("elsewhere.ini"), paths.SettingsFile());
    EXPECT_FALSE(WriteFirstSettings(paths));
    EXPECT_FALSE(fs::exists(config.file("elsewhere.ini")));
}

TEST_F(FirstSettingsTest, WithoutAShippedSkinOrAPlaceNothingIsWritten) {
    EXPECT_FALSE(WriteFirstSettings(paths));
    EXPECT_FALSE(fs::exists(paths.SettingsFile()));
    EXPECT_FALSE(fs::exists(paths.ConfigFolder()));
    Shipped("Daybreak.ini");
    EXPECT_FALSE(WriteFirstSettings(SuitePaths(programs.path(), "", "")));
    // A file where the folder would be: no settings file, and no harm.
    ASSERT_TRUE(WriteFile(config.file("deep"), "a file"));
    EXPECT_FALSE(WriteFirstSettings(paths));
    EXPECT_EQ(ReadFile(config.file("deep")), "a file");
}

TEST(AgentFirstStartTest, ANewUserSeesTheFirstShippedSkinsPopups) {
    AgentRig rig;
    rig.WriteSkin();
    ASSERT_TRUE(rig.Start());
    EXPECT_EQ(ReadFile(rig.dir.file("Settings.ini")), "[Settings]\nSkinName=Test.ini\n");
    EXPECT_EQ(rig.app->m_settings.GetFilePath(), rig.dir.file("Settings.ini"));
    EXPECT_EQ(rig.app->m_skin.GetFilePath(), rig.dir.file("Skins/Test.ini"));
    EXPECT_NE(rig.app->m_popups.soundMonitor.GetSafeHwnd(), nullptr);
    // The tray shows the skin's icons, not the application icon.
    rig.DeviceReports(false, 0.8f);
    rig.Tick(100);
    const auto icon = rig.tray.Icon(rig.dlg->GetSafeHwnd(), 0);
    ASSERT_TRUE(icon.has_value());
    EXPECT_FALSE(icon->icon.application);
}

}  // namespace
}  // namespace brev::test
