/*
 * Builds the message shown when no usable skin file exists, naming the settings key that was read
 * and every folder searched.
 */
#include "common/paths/missing_skin.h"

namespace brev {

std::string MissingSkinText(const SuitePaths& paths, SkinKind kind, std::string_view section,
                            std::string_view skinName) {
    const std::string what = kind == SkinKind::Meter ? "meter skin" : "skin";
    const std::string key = "[" + std::string(section) + "] SkinName in " + paths.SettingsFile();
    std::string text;
    if (skinName.empty()) {
        text = "No " + what + " file (*.ini) was found. " + key + " names none, and none is in:\n";
    } else {
        text = "The " + what + " file \"" + std::string(skinName) + "\" was not found. " + key +
               " names it, and it is not in:\n";
    }
    // The shipped folder is always listed; the user's folder is listed only when it is non-empty
    // (installed layout).
    text += "    " + paths.ShippedSkinFolder(kind) + "\n";
    const std::string user = paths.UserSkinFolder(kind);
    if (!user.empty()) text += "    " + user + "\n";
    return text;
}

}  // namespace brev
