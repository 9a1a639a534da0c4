// Settings.ini keys as the programs use them through CIni, and the profile paths.

#include "common/settings/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "common/ini/ini.h"
#include "tests/support/process/temp_dir.h"
#include "tests/support/process/scoped_env.h"

namespace brev {
namespace {

using test::ScopedEnv;

using namespace settings;

// Checks how Settings.ini and the agent's Brev.INI profile are read and written through CIni,
// using the section, key and default constants and the helpers of settings.h. Each test, and each
// round of a looping test, builds its file in a fresh TempDir, so no state carries over. The
// hotkey tests write with the settings program's spellings and read back with the agent's, which
// works only because section and key lookup ignores case. The profile-path tests set or unset
// XDG_CONFIG_HOME and HOME through ScopedEnv objects, each scoped to one block.
TEST(SettingsFileTest, NoFileGivesTheAgentsDefaults) {
    test::TempDir folder;
    // No Settings.ini exists in the new folder, so every read falls back to the agent_default
    // value passed in, and the expected numbers pin those defaults.
    const CIni ini(SettingsFilePath(folder.path()).c_str());
    EXPECT_EQ(ini.ReadInt(kSectionSettings, kNotifyVolume, agent_default::kNotifyVolume), 1);
    EXPECT_EQ(ini.ReadInt(kSectionSettings, kAlpha, agent_default::kAlpha), 240);
    EXPECT_EQ(ini.ReadInt(kSectionSettings, kIdleTimer, agent_default::kIdleTimer), 1);
    EXPECT_EQ(ini.ReadString(kSectionSettings, kAction, agent_default::kAction), "Turn Off Monitor");
}

// On and off as the agent reads them: only 1 is on, or anything but 0 for
// the fade; absent and empty are the agent's default.
TEST(SettingsFileTest, SwitchesReadAsTheAgentReadsThem) {
    // The rows show that the three switches have different defaults: absent or empty leaves notify
    // and fade on but sounds off, so the same stored text can give three different states.
    const struct {
        const char* value;  // nullptr: absent
        bool notifyOn, fadeOn, soundsOn;
    } cases[] = {
        {nullptr, true, true, false}, {"", true, true, false},  {"1", true, true, true},
        {"0", false, false, false},   {"2", false, true, false}, {"-1", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "absent");
        test::TempDir folder;
        CIni ini(SettingsFilePath(folder.path()).c_str());
        // An unrelated key makes the file and its Settings section exist, so the absent rows test
        // missing keys inside a present section, not a missing file.
        ASSERT_TRUE(ini.WriteString(kSectionSettings, "Other", "x"));
        if (c.value) {
            // All three keys get the same text, so one row checks the three switch rules against
            // one value.
            for (const char* key : {kNotifyVolume, kUseFade, kPlaySounds}) ASSERT_TRUE(ini.WriteString(kSectionSettings, key, c.value));
        }
        EXPECT_EQ(IsSwitchedOn(ini, kNotifyVolumeSwitch), c.notifyOn);
        EXPECT_EQ(IsSwitchedOn(ini, kUseFadeSwitch), c.fadeOn);
        EXPECT_EQ(IsSwitchedOn(ini, kPlaySoundsSwitch), c.soundsOn);
    }
}

TEST(SettingsFileTest, KeysWithBlanksRoundTrip) {
    test::TempDir folder;
    CIni ini(SettingsFilePath(folder.path()).c_str());
    ASSERT_TRUE(ini.WriteString(kSectionSettings, kMixerName, "pavucontrol"));
    ASSERT_TRUE(ini.WriteInt(kSectionSettings, kIdleTimer, 7));
    ASSERT_TRUE(ini.WriteInt(kSectionSettings, kVolumeIncrement, 3));
    // The exact file text shows a single header, the keys in write order, and the key names with
    // blanks and capitals kept as given.
    EXPECT_EQ(test::ReadFile(folder.file("Settings.ini")),
              "[Settings]\nMixer Name=pavucontrol\nIDLE Timer=7\nVolume Increment=3\n");
    // Reading back with other capitals for both section and key still finds 7, because lookup
    // ignores case.
    EXPECT_EQ(ini.ReadInt("SETTINGS", "idle timer", 0), 7);
}

TEST(SettingsFileTest, SettingsProgramSpellingIsFoundByAgent) {
    test::TempDir folder;
    CIni page(SettingsFilePath(folder.path()).c_str());
    CIni agent(SettingsFilePath(folder.path()).c_str());
    // n numbers the actions from 1 so each action gets its own hotkey value, with its modifier 100
    // higher, and the readback loop can tell the actions apart.
    UINT n = 1;
    for (const HotkeyAction& action : kHotkeyActions) {
        // The settings program writes lower-case words with each action's settingsName; the agent
        // below reads with the action's name and the word constants, under differently cased
        // section names.
        ASSERT_TRUE(page.WriteUInt(kSectionHotKeys, HotkeyKeyName(action.settingsName, "hotkey").c_str(), n));
        ASSERT_TRUE(page.WriteUInt(kSectionHotKeys, HotkeyKeyName(action.settingsName, "modifier").c_str(), n + 100));
        ASSERT_TRUE(page.WriteInt(kSectionHotKeys, HotkeyKeyName(action.settingsName, kCtrlWord).c_str(), 1));
        ++n;
    }
    n = 1;
    for (const HotkeyAction& action : kHotkeyActions) {
        // Both CIni objects use one file, so the agent's reads see what the page wrote.
        EXPECT_EQ(agent.ReadUInt("Hotkeys", HotkeyKeyName(action.name, kHotkeyWord).c_str(), 0), n) << action.name;
        EXPECT_EQ(agent.ReadUInt("Hotkeys", HotkeyKeyName(action.name, kModifierWord).c_str(), 0), n + 100);
        EXPECT_EQ(agent.ReadInt("HOTKEYS", HotkeyKeyName(action.name, kCtrlWord).c_str(), 0), 1);
        // No Win key was written, so this read returns kHotkeyDefault, which must be 0 for the
        // test to pass.
        EXPECT_EQ(agent.ReadInt(kSectionHotKeys, HotkeyKeyName(action.name, kWinWord).c_str(), kHotkeyDefault), 0);
        ++n;
    }
    std::vector<std::string> keys;
    // 12 actions times the three written keys gives 36; reads with other spellings match existing
    // entries and add none.
    EXPECT_EQ(agent.ListKeyNames(kSectionHotKeys, keys), 36u);  // one entry per key, not one per spelling
}

TEST(SettingsFileTest, HotkeyIdentifiersAndNames) {
    struct Expected {
        const char* name;
        UINT id;
    };
    // Entries are compared by index, so this table must follow the order of kHotkeyActions.
    const Expected expected[] = {
        {"CD1", 0x10000010},      {"CD2", 0x10000020},      {"CD3", 0x10000030},      {"CD4", 0x10000040},
        {"CD5", 0x10000050},      {"VOLUP", 0x10000060},    {"VOLDN", 0x10000070},    {"MUTE", 0x10000080},
        {"BRIGHTUP", 0x10000090}, {"BRIGHTDN", 0x10000100}, {"BRIGHTDEF", 0x10000120}, {"POWERDOWN", 0x10000130},
    };
    ASSERT_EQ(std::size(expected), kHotkeyActions.size());
    std::set<UINT> ids;
    for (std::size_t i = 0; i < kHotkeyActions.size(); ++i) {
        EXPECT_STREQ(kHotkeyActions[i].name, expected[i].name);
        EXPECT_EQ(kHotkeyActions[i].id, expected[i].id) << expected[i].name;
        // Each settings spelling has the length of its agent name, so the key is that name, a
        // space and the six letters of the hotkey word: seven characters more.
        EXPECT_EQ(HotkeyKeyName(kHotkeyActions[i].settingsName, kHotkeyWord).size(),
                  std::string(expected[i].name).size() + 7);
        ids.insert(kHotkeyActions[i].id);
    }
    // The set drops duplicates, so equal sizes mean no two actions share an id.
    EXPECT_EQ(ids.size(), kHotkeyActions.size());
    EXPECT_EQ(HotkeyKeyName("VOLUP", kModifierWord), "VOLUP MODIFIER");
}

TEST(SettingsFileTest, ModifierAndHotkeyFieldValues) {
    struct Case {
        bool win, ctrl, alt, shift;
        UINT modifier;
    };
    // Each check has its own bit: Alt 1, Ctrl 2, Shift 4, Win 8, so Win+Ctrl+Alt is 8+2+1 = 11,
    // and all four give 15.
    const Case cases[] = {{true, true, true, false, 11}, {true, true, true, true, 15}, {false, false, false, false, 0},
                          {false, false, true, false, 1}, {false, true, false, false, 2}, {false, false, false, true, 4},
                          {true, false, false, false, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(ModifierFromChecks(c.win, c.ctrl, c.alt, c.shift), c.modifier);
    }
    // Ctrl+F5 typed into the hotkey field.
    constexpr UINT kVkF5 = 0x74;
    // The field value 628 is 0x74 plus 512, and HotkeyFieldKey takes the key 0x74 back out of it.
    const UINT field = HotkeyFieldValue(kVkF5, kHotkeyFieldCtrl);
    EXPECT_EQ(field, 628u);
    EXPECT_EQ(HotkeyFieldKey(field), kVkF5);
    test::TempDir folder;
    CIni ini(SettingsFilePath(folder.path()).c_str());
    ASSERT_TRUE(ini.WriteUInt(kSectionHotKeys, HotkeyKeyName("MUTE", kHotkeyWord).c_str(), field));
    // WriteUInt stores the number as decimal text, and the key built from MUTE and the hotkey word
    // is found again as Mute hotkey.
    EXPECT_EQ(ini.ReadString(kSectionHotKeys, "Mute hotkey"), "628");
}

TEST(SettingsFileTest, FadeSpeedBySelection) {
    EXPECT_EQ(kFadeSpeedBySelect[0], 6);
    // Selection 1 maps to the agent's default fade speed; selections 0 and 2 are fixed at 6 and
    // 18.
    EXPECT_EQ(kFadeSpeedBySelect[1], agent_default::kFadeSpeed);
    EXPECT_EQ(kFadeSpeedBySelect[2], 18);
}

TEST(SettingsFileTest, SettingsFileBesideThePrograms) {
    // The file name is appended after one slash, and blanks in the folder are kept as they are.
    EXPECT_EQ(SettingsFilePath("/opt/Brevilune"), "/opt/Brevilune/Settings.ini");
    EXPECT_EQ(SettingsFilePath("/home/u/my progs"), "/home/u/my progs/Settings.ini");
}

TEST(SettingsFileTest, AgentProfilePath) {
    {
        // An absolute XDG_CONFIG_HOME wins over HOME, and the brevilune folder goes directly
        // beneath it.
        ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
        ScopedEnv home("HOME", "/home/u");
        EXPECT_EQ(AgentProfileFolder(), "/cfg/brevilune");
        EXPECT_EQ(AgentProfilePath(), "/cfg/brevilune/Brev.INI");
    }
    // Unset, empty and relative values of XDG_CONFIG_HOME are each ignored, and the path falls
    // back to HOME followed by .config.
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/cfg"}) {
        ScopedEnv config("XDG_CONFIG_HOME", ignored);
        ScopedEnv home("HOME", "/home/u");
        EXPECT_EQ(AgentProfilePath(), "/home/u/.config/brevilune/Brev.INI") << (ignored ? ignored : "(unset)");
    }
    {
        // Without HOME the user database still knows the home folder.
        ScopedEnv config("XDG_CONFIG_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        // The home folder differs from one machine to another, so only the leading slash and the
        // fixed tail are checked.
        const std::string path = AgentProfilePath();
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.front(), '/');
        EXPECT_TRUE(path.ends_with("/.config/brevilune/Brev.INI")) << path;
    }
}

TEST(SettingsFileTest, AgentProfileDriveTable) {
    test::TempDir folder;
    // Pointing XDG_CONFIG_HOME at the temp folder places the profile inside it.
    ScopedEnv config("XDG_CONFIG_HOME", folder.path().c_str());
    const std::string path = AgentProfilePath();
    // mkdir returning 0 shows the brevilune folder did not exist yet, even after AgentProfilePath
    // was called.
    ASSERT_EQ(::mkdir(AgentProfileFolder().c_str(), 0700), 0);
    CIni profile(path.c_str());
    // The profile has not been written yet, so this read gives the default, which must be 5.
    EXPECT_EQ(profile.ReadInt(kSectionSettings, kCdAutoTime, kCdAutoTimeDefault), 5);
    for (int i = 0; i < kCdDriveCount; ++i) {
        // One key per drive index; the reads below show that CdDriveKey gives names such as CD
        // Drive 0, and kCdDriveCount must be at least 5 for drive 4 to be found.
        ASSERT_TRUE(profile.WriteString(kSectionCdDrives, CdDriveKey(i).c_str(), ("/dev/sr" + std::to_string(i)).c_str()));
    }
    EXPECT_EQ(profile.ReadString("CD_Drives", "CD Drive 0"), "/dev/sr0");
    EXPECT_EQ(profile.ReadString("CD_Drives", "CD Drive 4"), "/dev/sr4");
    EXPECT_EQ(path, folder.path() + "/brevilune/Brev.INI");
}

}  // namespace
}  // namespace brev
