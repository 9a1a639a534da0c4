/*
 * Reads shared switches and the volume step from Settings.ini, and builds key names and file
 * paths. The profile path is derived from ConfigHome, so it is empty whenever no home folder is
 * known.
 */
#include "common/settings/settings.h"

#include <algorithm>

#include "common/ini/ini.h"
#include "common/paths/xdg_folders.h"

namespace brev::settings {

bool IsSwitchedOn(const CIni& settings, const SwitchKey& key) {
    const int value = settings.ReadInt(kSectionSettings, key.key, key.agentDefault);
    // Example: a stored 2 is off for a plain switch but on for UseFade, whose `onUnlessZero` is
    // set.
    return key.onUnlessZero ? value != 0 : value == 1;
}

int VolumeIncrement(const CIni& settings) {
    const int value = settings.ReadInt(kSectionSettings, kVolumeIncrement, agent_default::kVolumeIncrement);
    // Example: 50 becomes 20 and 0 becomes 1; an absent key gives 5.
    return std::clamp(value, kVolumeIncrementLowest, kVolumeIncrementHighest);
}

std::string HotkeyKeyName(std::string_view action, std::string_view word) {
    std::string name(action);
    name += ' ';
    name += word;
    return name;
}

std::string SettingsFilePath(std::string_view programFolder) {
    std::string path(programFolder);
    path += '/';
    path += kSettingsFileName;
    return path;
}

std::string CdDriveKey(int index) {
    return "CD Drive " + std::to_string(index);
}

std::string AgentProfileFolder() {
    const std::string config = paths::ConfigHome();
    // An empty config folder yields an empty result rather than a relative "/brevilune".
    if (config.empty()) return {};
    return config + "/" + paths::kSuiteFolderName;
}

std::string AgentProfilePath() {
    const std::string folder = AgentProfileFolder();
    if (folder.empty()) {
        return {};
    }
    return folder + "/" + kAgentProfileName;
}

}  // namespace brev::settings
