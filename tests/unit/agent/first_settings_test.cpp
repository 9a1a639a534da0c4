// The settings file a first start writes, and the one it never touches.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "agent/first_settings.h"
#include "common/ini/ini.h"
#include "common/messages/program_messages.h"
#include "common/paths/suite_paths.h"
#include "common/settings/settings.h"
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

// A settings file made before the agent's first start (the meters keep
// their place in it) names no skin: the agent shows the default skin all the
// same, and leaves the file as it is.
TEST(AgentFirstStartTest, ASettingsFileNamingNoSkinShowsTheDefaultSkin) {
    for (const std::string text : {"[Meter_Settings]\nMeter_PosX=40\n", "[Settings]\nSkinName=\nAlpha=200\n"}) {
        SCOPED_TRACE(text);
        AgentRig rig;
        rig.WriteSkin();
        rig.WriteSettings(text);
        ASSERT_TRUE(rig.Start());
        EXPECT_EQ(rig.app->m_skin.GetFilePath(), rig.dir.file("Skins/Test.ini"));
        EXPECT_NE(rig.app->m_popups.soundMonitor.GetSafeHwnd(), nullptr);
        rig.DeviceReports(false, 0.6f);
        EXPECT_TRUE(rig.app->m_popups.soundMonitor.IsFadingIn());
        EXPECT_EQ(ReadFile(rig.dir.file("Settings.ini")), text);
    }
}

// Installed, with a home whose folders cannot be made (here a file stands
// where the folder would go, which holds even for root): the agent shows the
// first shipped skin with the default settings it holds in memory, and says
// once, naming the folder, that nothing can be saved.
TEST(AgentFirstStartTest, WithAFolderThatCannotBeMadeTheDefaultsShowAndTheAgentSaysSoOnce) {
    AgentRig rig;
    rig.WriteSkin();
    ASSERT_TRUE(WriteFile(rig.dir.file("home"), "a file, not a folder"));
    rig.services->paths =
        SuitePaths(rig.dir.path(), rig.dir.file("home/.config/brevilune"), rig.dir.file("home/.local/share/brevilune"));
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(rig.Start());
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string folder = rig.dir.file("home/.config/brevilune");
    EXPECT_EQ(rig.app->UnsavedSettingsText(),
              "Brevilune cannot save its settings: the folder " + folder +
                  " cannot be made: Not a directory.\n\nThe popups show the first skin with the default settings, "
                  "and changes are lost when Brevilune ends.");
    EXPECT_EQ(said, "Brev: " + rig.app->UnsavedSettingsText() + "\n");
    EXPECT_EQ(rig.app->m_skin.GetFilePath(), rig.dir.file("Skins/Test.ini"));
    rig.DeviceReports(false, 0.6f);
    EXPECT_TRUE(rig.app->m_popups.soundMonitor.IsFadingIn());
    // The defaults in force: the agent's own.
    EXPECT_EQ(rig.app->m_nAlpha, settings::agent_default::kAlpha);
    // A reload says nothing more.
    ::testing::internal::CaptureStderr();
    PostMessage(rig.dlg->GetSafeHwnd(), WM_AGENT_RELOAD);
    PumpPostedMessages();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(fs::exists(rig.dir.file("Settings.ini")));

    // All well: not a word. (One agent at a time: the first one's window
    // would keep the title.)
    rig.Stop();
    AgentRig fine;
    fine.WriteSkin();
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(fine.Start());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(fine.app->UnsavedSettingsText(), "");
}

}  // namespace
}  // namespace brev::test
