// Which layout a program folder gets, and the XDG base folders.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/paths/suite_layout.h"
#include "common/paths/xdg_folders.h"
#include "tests/support/process/scoped_env.h"
#include "tests/support/process/temp_dir.h"

namespace brev {
namespace {

using test::ScopedEnv;
using test::TempDir;
using test::WriteFile;

// One row of the portability rule: three folder facts and the expected answer.
struct RuleCase {
    ProgramFolderFacts facts;
    bool portable;
};

TEST(SuiteLayoutTest, PortableOnlyWhenWritableAndMarked) {
    // All eight combinations of the three facts. Only the three with the first fact true and at
    // least one of the other two true are portable.
    const RuleCase cases[] = {
        {{true, true, false}, true},    {{true, false, true}, true},   {{true, true, true}, true},
        {{true, false, false}, false},  {{false, true, false}, false}, {{false, false, true}, false},
        {{false, true, true}, false},   {{false, false, false}, false},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "writable " << c.facts.writable << " settings " << c.facts.holdsSettings
                                          << " marker " << c.facts.holdsMarker);
        // Portable keeps Settings.ini in the program folder and gives no user skin folder.
        // Otherwise both go under a brevilune folder in the given config and data homes, with
        // Skins and Meter Skins beneath the data one.
        const SuitePaths paths = ChooseSuitePaths("/opt/b", c.facts, "/home/u/.config", "/home/u/.local/share");
        EXPECT_EQ(IsPortableFolder(c.facts), c.portable);
        EXPECT_EQ(paths.IsPortable(), c.portable);
        EXPECT_EQ(paths.ProgramFolder(), "/opt/b");
        if (c.portable) {
            EXPECT_EQ(paths.SettingsFile(), "/opt/b/Settings.ini");
            EXPECT_EQ(paths.UserSkinFolder(SkinKind::Agent), "");
        } else {
            EXPECT_EQ(paths.SettingsFile(), "/home/u/.config/brevilune/Settings.ini");
            EXPECT_EQ(paths.UserSkinFolder(SkinKind::Agent), "/home/u/.local/share/brevilune/Skins");
            EXPECT_EQ(paths.UserSkinFolder(SkinKind::Meter), "/home/u/.local/share/brevilune/Meter Skins");
        }
        // The shipped things stay beside the programs either way.
        EXPECT_EQ(paths.ShippedSkinFolder(SkinKind::Agent), "/opt/b/Skins");
        EXPECT_EQ(paths.ShippedSkinFolder(SkinKind::Meter), "/opt/b/Meter Skins");
        EXPECT_EQ(paths.ResourceFile("Home.png"), "/opt/b/Resources/Home.png");
        EXPECT_EQ(paths.ProgramFile("BrevVolume"), "/opt/b/BrevVolume");
    }
}

TEST(SuiteLayoutTest, InstalledWithoutAHomeHasNoSettingsFile) {
    // Empty facts and empty homes: not portable, so both the settings file and the user skin
    // folder come out empty. Skin files still resolve to the shipped folder.
    const SuitePaths paths = ChooseSuitePaths("/usr/lib/brevilune", {}, "", "");
    EXPECT_FALSE(paths.IsPortable());
    EXPECT_EQ(paths.SettingsFile(), "");
    EXPECT_EQ(paths.UserSkinFolder(SkinKind::Agent), "");
    EXPECT_EQ(paths.SkinFile(SkinKind::Agent, "Nocturne.ini"), "/usr/lib/brevilune/Skins/Nocturne.ini");
}

// A fresh temporary folder is writable and holds neither the marker nor the settings file.
TEST(SuiteLayoutTest, ProbeSeesTheMarkerAndTheSettingsFile) {
    TempDir dir;
    EXPECT_TRUE(ProbeProgramFolder(dir.path()).writable);
    EXPECT_FALSE(ProbeProgramFolder(dir.path()).holdsMarker);
    EXPECT_FALSE(ProbeProgramFolder(dir.path()).holdsSettings);
    // Only files count: a folder under either name marks nothing.
    ASSERT_EQ(::mkdir(dir.file("portable").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir.file("Settings.ini").c_str(), 0700), 0);
    // Same names as the files the probe looks for, made as folders, so these checks fail if the
    // probe only tests that a path exists.
    EXPECT_FALSE(ProbeProgramFolder(dir.path()).holdsMarker);
    EXPECT_FALSE(ProbeProgramFolder(dir.path()).holdsSettings);

    TempDir marked;
    ASSERT_TRUE(WriteFile(marked.file("portable"), ""));
    EXPECT_TRUE(ProbeProgramFolder(marked.path()).holdsMarker);
    TempDir configured;
    ASSERT_TRUE(WriteFile(configured.file("Settings.ini"), "[Settings]\n"));
    EXPECT_TRUE(ProbeProgramFolder(configured.path()).holdsSettings);

    // An empty path and a folder that does not exist both count as not writable.
    EXPECT_FALSE(ProbeProgramFolder("").writable);
    EXPECT_FALSE(ProbeProgramFolder(dir.file("missing")).writable);
}

TEST(SuiteLayoutTest, ProbeSeesAFolderItCannotWrite) {
    // The effective user 0 ignores permission bits, so the 0555 folder below would still be
    // writable.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
    TempDir dir;
    ASSERT_TRUE(WriteFile(dir.file("portable"), ""));
    // 0555 removes write permission. The facts are taken before mode 0700 is put back so the
    // temporary folder can be removed afterwards.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    const ProgramFolderFacts facts = ProbeProgramFolder(dir.path());
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_FALSE(facts.writable);
    EXPECT_TRUE(facts.holdsMarker);
}

TEST(SuiteLayoutTest, LocateFollowsTheFolderAndTheEnvironment) {
    TempDir programs;
    TempDir home;
    // HOME points at a temporary folder so the fallback paths in the second block are known.
    ScopedEnv homeVar("HOME", home.path().c_str());
    {
        ScopedEnv config("XDG_CONFIG_HOME", "/x/config");
        ScopedEnv data("XDG_DATA_HOME", "/x/data");
        // A program folder with no marker is not portable, so absolute XDG values decide where
        // settings and user skins go.
        const SuitePaths installed = LocateSuite(programs.path());
        EXPECT_FALSE(installed.IsPortable());
        EXPECT_EQ(installed.SettingsFile(), "/x/config/brevilune/Settings.ini");
        EXPECT_EQ(installed.UserSkinFolder(SkinKind::Agent), "/x/data/brevilune/Skins");
    }
    {
        // Passing nullptr unsets the variables, so the paths fall back to HOME/.config and
        // HOME/.local/share.
        ScopedEnv config("XDG_CONFIG_HOME", nullptr);
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        const SuitePaths installed = LocateSuite(programs.path());
        EXPECT_EQ(installed.SettingsFile(), home.path() + "/.config/brevilune/Settings.ini");
        EXPECT_EQ(installed.UserSkinFolder(SkinKind::Meter), home.path() + "/.local/share/brevilune/Meter Skins");
    }
    // Once the marker file exists the folder is portable even with XDG_CONFIG_HOME set, and
    // settings sit beside the programs.
    ASSERT_TRUE(WriteFile(programs.file("portable"), ""));
    ScopedEnv config("XDG_CONFIG_HOME", "/x/config");
    const SuitePaths portable = LocateSuite(programs.path());
    EXPECT_TRUE(portable.IsPortable());
    EXPECT_EQ(portable.SettingsFile(), programs.path() + "/Settings.ini");
}

// Absolute XDG values are used as given. Unset, empty or relative ones fall back to .config and
// .local/share under HOME.
TEST(XdgFoldersTest, BaseFoldersFollowTheRules) {
    {
        ScopedEnv home("HOME", "/home/u");
        ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
        ScopedEnv data("XDG_DATA_HOME", "/dat");
        EXPECT_EQ(paths::ConfigHome(), "/cfg");
        EXPECT_EQ(paths::DataHome(), "/dat");
    }
    // Unset, empty or relative values are to be ignored.
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        SCOPED_TRACE(ignored ? ignored : "(unset)");
        ScopedEnv home("HOME", "/home/u");
        ScopedEnv config("XDG_CONFIG_HOME", ignored);
        ScopedEnv data("XDG_DATA_HOME", ignored);
        EXPECT_EQ(paths::ConfigHome(), "/home/u/.config");
        EXPECT_EQ(paths::DataHome(), "/home/u/.local/share");
    }
    {
        // Without HOME the user database still knows the home folder.
        ScopedEnv home("HOME", nullptr);
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        // The actual home folder of the test user is not known here, so only an absolute start and
        // the suffix are checked.
        const std::string data_home = paths::DataHome();
        ASSERT_FALSE(data_home.empty());
        EXPECT_EQ(data_home.front(), '/');
        EXPECT_TRUE(data_home.ends_with("/.local/share")) << data_home;
    }
}

}  // namespace
}  // namespace brev
