/*
 * Finds the per-user home, config and data folders following the XDG base directory rules. An XDG
 * variable is taken only when it holds an absolute path. Otherwise a fixed suffix is appended to
 * the home folder, which itself comes from HOME or, failing that, the user database.
 */
#include "common/paths/xdg_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace brev::paths {

namespace {

// Returns the variable's value when it starts with '/'. Otherwise it returns `underHome` appended
// to HomeFolder(), or empty when no home is known, so callers never get a bare suffix such as
// "/.config".
std::string BaseFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') return value;
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    return home + underHome;
}

}  // namespace

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
    // No HOME (started from a service, say): ask the user database.
    const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the limit is indeterminate, so a fixed 16384-byte buffer is used
    // then.
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r can return 0 with `found` left null when the uid has no entry, so both results
    // must be checked before `pw_dir` is read.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

std::string ConfigHome() { return BaseFolder("XDG_CONFIG_HOME", "/.config"); }

std::string DataHome() { return BaseFolder("XDG_DATA_HOME", "/.local/share"); }

}  // namespace brev::paths
