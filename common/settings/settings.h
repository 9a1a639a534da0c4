#pragma once
// Names and defaults of the shared settings file, Settings.ini, and of the
// agent's own application profile, Brev.INI.
//
// Key names are spelled exactly as the programs write them, blanks and case
// included; the profile functions compare them without regard to case, so
// "Volup hotkey" written by the settings program is "VOLUP HOTKEY" to the
// agent. Where a key is absent the agent's default is in force, and the
// settings pages show that too; only the keys no agent reads have defaults of
// the pages' own. Values are used as read: no reader clamps.

#include <array>
#include <string>
#include <string_view>

#include "common/messages/hotkey_ids.h"
#include "platform/win/types.h"

namespace brev {
class CIni;
}

namespace brev::settings {

inline constexpr char kSettingsFileName[] = "Settings.ini";

// Sections of Settings.ini. [HotKeys] is also read as [Hotkeys]: the same section.
inline constexpr char kSectionSettings[] = "Settings";
inline constexpr char kSectionHotKeys[] = "HotKeys";
inline constexpr char kSectionMeterSettings[] = "Meter_Settings";

// [Settings] keys.
inline constexpr char kSkinName[] = "SkinName";
inline constexpr char kSkinCurSel[] = "SkinCurSel";
inline constexpr char kPlaySounds[] = "PlaySounds";
inline constexpr char kPosition[] = "Position";
inline constexpr char kPosTopLeft[] = "Pos TopLeft";
inline constexpr char kPosTopRight[] = "Pos TopRight";
inline constexpr char kPosBottomLeft[] = "Pos BottomLeft";
inline constexpr char kPosBottomRight[] = "Pos BottomRight";
inline constexpr char kPosCenter[] = "Pos Center";
inline constexpr char kSetWinPos[] = "SetWinPos";
inline constexpr char kAlpha[] = "Alpha";
inline constexpr char kShowTime[] = "ShowTime";
inline constexpr char kFadeSelect[] = "FadeSelect";
inline constexpr char kFadeSpeed[] = "FadeSpeed";
inline constexpr char kUseFade[] = "UseFade";
inline constexpr char kAutoStart[] = "AutoStart";
inline constexpr char kNotifyVolume[] = "NotifyVolume";
inline constexpr char kNotifyBright[] = "NotifyBright";
inline constexpr char kNotifyBattery[] = "NotifyBattery";
inline constexpr char kNotifyDVD[] = "NotifyDVD";
inline constexpr char kNotifyUSB[] = "NotifyUSB";
inline constexpr char kNotifyPower[] = "NotifyPower";
inline constexpr char kSyncMeters[] = "SyncMeters";
inline constexpr char kRunMeters[] = "RunMeters";
inline constexpr char kBrightTick[] = "BrightTick";
inline constexpr char kDefaultBrightness[] = "DefaultBrightness";
inline constexpr char kRecentBrightness[] = "RecentBrightness";
inline constexpr char kIdleTimer[] = "IDLE Timer";
inline constexpr char kAction[] = "Action";
inline constexpr char kActionSel[] = "ActionSel";
inline constexpr char kHardwareAll[] = "Hardware_All";
inline constexpr char kHardwareMedia[] = "Hardware_Media";
inline constexpr char kHardwareNet[] = "Hardware_Net";
inline constexpr char kHardwareCom[] = "Hardware_Com";
inline constexpr char kMixerName[] = "Mixer Name";
inline constexpr char kUseCustomMixer[] = "Use Custom Mixer";
inline constexpr char kVolumeIncrement[] = "Volume Increment";
inline constexpr char kCDAutoTime[] = "CDAutoTime";
// Which monitor the popups use (Primary, Pointer, Active).
inline constexpr char kScreen[] = "Screen";
// How the brightness keys change the brightness: Gamma, Backlight or Auto
// (common/brightness/brightness_method.h).
inline constexpr char kBrightnessMethod[] = "BrightnessMethod";

// Values of Position.
inline constexpr char kPositionTopLeft[] = "TopLeft";
inline constexpr char kPositionTopRight[] = "TopRight";
inline constexpr char kPositionBottomLeft[] = "BottomLeft";
inline constexpr char kPositionBottomRight[] = "BottomRight";
inline constexpr char kPositionCenter[] = "Center";

// Values of Screen: the primary monitor, the one under the mouse pointer, the
// one showing the focused window.
inline constexpr char kScreenPrimary[] = "Primary";
inline constexpr char kScreenPointer[] = "Pointer";
inline constexpr char kScreenActive[] = "Active";

// Values of Action. An absent Action is the Power Mode page's first item,
// "Turn Off Monitor", which the page shows for it; an empty or unknown text
// means no power action.
inline constexpr char kActionTurnOffMonitor[] = "Turn Off Monitor";
inline constexpr char kActionStandBy[] = "Stand By";
inline constexpr char kActionLogOff[] = "Log Off";
inline constexpr char kActionHibernatePC[] = "Hibernate PC";
inline constexpr char kActionTurnOffPC[] = "Turn Off PC";
inline constexpr char kActionRestartPC[] = "Restart PC";

// Values of SetWinPos: the popups' stacking mode.
inline constexpr int kSetWinPosOnTop = 0;
inline constexpr int kSetWinPosNormal = 1;
inline constexpr int kSetWinPosBelow = 2;

// FadeSpeed as written together with FadeSelect 0 (Slow), 1 (Medium), 2 (Fast).
inline constexpr std::array<int, 3> kFadeSpeedBySelect = {6, 10, 18};

// Defaults the agent and its popups use when a key is absent or empty. Where
// the agent treats only 1 as on (the Notify keys, PlaySounds, SyncMeters,
// Hardware_Media/Net/Com) the caller compares with 1; UseFade is on when not 0.
namespace agent_default {
inline constexpr int kPlaySounds = 0;
inline constexpr char kPosition[] = "";
inline constexpr int kSetWinPos = 0;
inline constexpr int kAlpha = 240;
inline constexpr int kShowTime = 18;
inline constexpr int kFadeSpeed = 10;
inline constexpr int kUseFade = 1;
inline constexpr int kNotifyVolume = 1;
inline constexpr int kNotifyBright = 1;
inline constexpr int kNotifyBattery = 1;
inline constexpr int kNotifyDVD = 1;
inline constexpr int kNotifyUSB = 1;
inline constexpr int kNotifyPower = 1;
inline constexpr int kSyncMeters = 0;
inline constexpr int kRunMeters = 0;
inline constexpr int kBrightTick = 5;
inline constexpr int kDefaultBrightness = 128;
inline constexpr int kRecentBrightness = 128;
inline constexpr int kIdleTimer = 1;
inline constexpr const char* kAction = kActionTurnOffMonitor;
inline constexpr int kHardwareAll = 0;
inline constexpr int kHardwareMedia = 0;
inline constexpr int kHardwareNet = 0;
inline constexpr int kHardwareCom = 0;
inline constexpr char kMixerName[] = "";
inline constexpr int kUseCustomMixer = 0;
inline constexpr int kVolumeIncrement = 5;
inline constexpr char kScreen[] = "Primary";
inline constexpr char kBrightnessMethod[] = "Auto";
}  // namespace agent_default

// A key the agent reads as on or off: only the value 1 is on, or, where
// `onUnlessZero`, anything but 0; an absent or empty key is the agent's
// default. The settings pages tick their boxes by the same rule, so what
// they show is what the agent does.
struct SwitchKey {
    const char* key;
    int agentDefault;
    bool onUnlessZero = false;
};
inline constexpr SwitchKey kUseFadeSwitch{kUseFade, agent_default::kUseFade, true};
inline constexpr SwitchKey kNotifyVolumeSwitch{kNotifyVolume, agent_default::kNotifyVolume};
inline constexpr SwitchKey kNotifyBrightSwitch{kNotifyBright, agent_default::kNotifyBright};
inline constexpr SwitchKey kNotifyBatterySwitch{kNotifyBattery, agent_default::kNotifyBattery};
inline constexpr SwitchKey kNotifyDVDSwitch{kNotifyDVD, agent_default::kNotifyDVD};
inline constexpr SwitchKey kNotifyUSBSwitch{kNotifyUSB, agent_default::kNotifyUSB};
inline constexpr SwitchKey kNotifyPowerSwitch{kNotifyPower, agent_default::kNotifyPower};
inline constexpr SwitchKey kPlaySoundsSwitch{kPlaySounds, agent_default::kPlaySounds};
inline constexpr SwitchKey kSyncMetersSwitch{kSyncMeters, agent_default::kSyncMeters};
inline constexpr SwitchKey kHardwareAllSwitch{kHardwareAll, agent_default::kHardwareAll};
inline constexpr SwitchKey kHardwareMediaSwitch{kHardwareMedia, agent_default::kHardwareMedia};
inline constexpr SwitchKey kHardwareNetSwitch{kHardwareNet, agent_default::kHardwareNet};
inline constexpr SwitchKey kHardwareComSwitch{kHardwareCom, agent_default::kHardwareCom};
inline constexpr SwitchKey kUseCustomMixerSwitch{kUseCustomMixer, agent_default::kUseCustomMixer};

// Whether the agent takes `key` of [Settings] in `settings` as on.
bool IsSwitchedOn(const CIni& settings, const SwitchKey& key);

// The volume points one volume key press, one wheel notch over the tray
// icon or one `BrevVolCtrl -VU`/`-VD` without a number moves: [Settings]
// Volume Increment, within 1..20 (the Sound page's range), 5 when absent.
inline constexpr int kVolumeIncrementLowest = 1;
inline constexpr int kVolumeIncrementHighest = 20;
int VolumeIncrement(const CIni& settings);

// Defaults of the keys only the settings program reads.
namespace page_default {
// Mixer Name written when Use Custom Mixer is cleared.
inline constexpr char kMixerName[] = "sndvol.exe";
}  // namespace page_default

// [HotKeys]: six keys per action, "<action> <word>", all decimal integers,
// default 0. A HOTKEY of 0 means the action has no hotkey.
inline constexpr char kHotkeyWord[] = "HOTKEY";
inline constexpr char kModifierWord[] = "MODIFIER";
inline constexpr char kWinWord[] = "WIN";
inline constexpr char kCtrlWord[] = "CTRL";
inline constexpr char kAltWord[] = "ALT";
inline constexpr char kShiftWord[] = "SHIFT";
inline constexpr int kHotkeyDefault = 0;

struct HotkeyAction {
    const char* name;          // as the agent spells it
    const char* settingsName;  // as the settings program spells it
    UINT id;                   // hotkey identifier (common/messages/hotkey_ids.h)
};

inline constexpr std::array<HotkeyAction, 12> kHotkeyActions = {{
    {"CD1", "CD1", HOTKEY_CD1},
    {"CD2", "CD2", HOTKEY_CD2},
    {"CD3", "CD3", HOTKEY_CD3},
    {"CD4", "CD4", HOTKEY_CD4},
    {"CD5", "CD5", HOTKEY_CD5},
    {"VOLUP", "Volup", HOTKEY_VOLUP},
    {"VOLDN", "Voldn", HOTKEY_VOLDN},
    {"MUTE", "Mute", HOTKEY_MUTE},
    {"BRIGHTUP", "BRIGHTUP", HOTKEY_BRIGHTUP},
    {"BRIGHTDN", "BRIGHTDN", HOTKEY_BRIGHTDN},
    {"BRIGHTDEF", "BRIGHTDEF", HOTKEY_BRIGHTDEF},
    {"POWERDOWN", "POWERDOWN", HOTKEY_POWERDOWN},
}};

// "<action> <word>", e.g. HotkeyKeyName("VOLUP", kHotkeyWord) is "VOLUP HOTKEY".
std::string HotkeyKeyName(std::string_view action, std::string_view word);

// MODIFIER: the platform's hotkey modifier flags.
inline constexpr UINT kModifierAlt = 1;
inline constexpr UINT kModifierCtrl = 2;
inline constexpr UINT kModifierShift = 4;
inline constexpr UINT kModifierWin = 8;

constexpr UINT ModifierFromChecks(bool win, bool ctrl, bool alt, bool shift) {
    return (alt ? kModifierAlt : 0u) | (ctrl ? kModifierCtrl : 0u) | (shift ? kModifierShift : 0u) |
           (win ? kModifierWin : 0u);
}

// HOTKEY: the hotkey field's value, virtual-key code in bits 0-7 and the
// field's own flags in bits 8-15.
inline constexpr UINT kHotkeyFieldShift = 1;
inline constexpr UINT kHotkeyFieldCtrl = 2;
inline constexpr UINT kHotkeyFieldAlt = 4;
inline constexpr UINT kHotkeyFieldExtended = 8;

constexpr UINT HotkeyFieldValue(UINT virtualKey, UINT fieldFlags) {
    return (virtualKey & 0xFFu) | ((fieldFlags & 0xFFu) << 8);
}
constexpr UINT HotkeyFieldKey(UINT value) {
    return value & 0xFFu;
}

// Path of Settings.ini in `programFolder` (common/paths says which folder).
std::string SettingsFilePath(std::string_view programFolder);

// The agent's application profile, Brev.INI.
inline constexpr char kAgentProfileName[] = "Brev.INI";
inline constexpr char kSectionCdDrives[] = "CD_Drives";
inline constexpr int kCdDriveCount = 5;
// "CD Drive 0" to "CD Drive 4".
std::string CdDriveKey(int index);
// In the profile's [Settings] section; no program writes it.
inline constexpr char kCdAutoTime[] = "CD Auto Time";
inline constexpr int kCdAutoTimeDefault = 5;

// $XDG_CONFIG_HOME/brevilune, or ~/.config/brevilune when that is unset or
// not absolute. Empty when no home folder can be found. Creating the folder
// before writing is the caller's job.
std::string AgentProfileFolder();
// AgentProfileFolder() + "/Brev.INI"; empty when the folder is unknown.
std::string AgentProfilePath();

}  // namespace brev::settings
