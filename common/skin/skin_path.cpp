/*
 * Resolves a file value of a skin against the skin file's own folder, turning backslashes into
 * slashes and giving the empty path for an empty value or an overlong result.
 */
#include "common/skin/skin_path.h"

#include <algorithm>

#include "common/ini/ini.h"

namespace brev::skin {

std::string JoinSkinPath(std::string_view skinFile, std::string_view value) {
    if (value.empty()) return {};
    const auto slash = skinFile.rfind('/');
    std::string path = slash == std::string_view::npos ? std::string() : std::string(skinFile.substr(0, slash + 1));
    std::string rel(value);
    std::replace(rel.begin(), rel.end(), '\\', '/');
    path += rel;
    // The limit is checked after joining, so the folder's length counts too.
    if (path.size() > kMaxSkinPath) return {};
    return path;
}

std::string BuildSkinPath(const CIni& skin, const char* section, const char* key) {
    return JoinSkinPath(skin.GetFilePath(), skin.ReadString(section, key, ""));
}

}  // namespace brev::skin
