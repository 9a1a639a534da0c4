#include "agent/first_settings.h"

#include <sys/stat.h>

#include "common/paths/suite_paths.h"
#include "common/settings/settings.h"
#include "platform/profile/profile.h"

namespace brev {

std::string FirstSettingsText(const std::string& skinFileName) {
    return std::string("[") + settings::kSectionSettings + "]\n" + settings::kSkinName + "=" + skinFileName + "\n";
}

bool WriteFirstSettings(const SuitePaths& paths) {
    const std::string file = paths.SettingsFile();
    if (file.empty()) return false;
    // Anything under the name, even a dangling link or a folder, is the
    // user's and stays as it is.
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0) return false;
    const std::vector<ListedSkinFile> shipped = paths.ListShippedSkins(SkinKind::Agent);
    if (shipped.empty()) return false;
    if (!paths.MakeConfigFolder()) return false;
    return CreatePrivateProfileFile(file.c_str(), FirstSettingsText(shipped.front().fileName)) != FALSE;
}

}  // namespace brev
