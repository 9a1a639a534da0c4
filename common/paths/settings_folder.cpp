/*
 * Reports why the settings folder cannot be used, or nothing when it can, making the folder on the
 * way.
 */
#include "common/paths/settings_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace brev {

std::string SettingsFolderProblem(const SuitePaths& paths) {
    const std::string folder = paths.ConfigFolder();
    if (folder.empty()) return "no home folder was found (HOME is not set, and the user database names none)";
    // Cleared so that a failure setting no errno is reported as EACCES rather than a stale error.
    errno = 0;
    if (!paths.MakeConfigFolder()) {
        const int error = errno;
        struct stat st {};
        // Something other than a folder at that path is reported as a file.
        if (::stat(folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return "the folder " + folder + " is a file";
        return "the folder " + folder + " cannot be made: " + std::strerror(error != 0 ? error : EACCES);
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return "the folder " + folder + " cannot be written: " + std::strerror(errno);
    }
    return {};
}

}  // namespace brev
