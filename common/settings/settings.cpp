#include "common/settings/settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace brev::settings {
namespace {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return home;
    }
    // No HOME (started from a service, say): ask the user database.
    long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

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
    // A relative XDG_CONFIG_HOME is invalid and to be ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        return std::string(config) + "/brevilune";
    }
    const std::string home = HomeFolder();
    if (home.empty()) {
        return {};
    }
    return home + "/.config/brevilune";
}

std::string AgentProfilePath() {
    const std::string folder = AgentProfileFolder();
    if (folder.empty()) {
        return {};
    }
    return folder + "/" + kAgentProfileName;
}

}  // namespace brev::settings
