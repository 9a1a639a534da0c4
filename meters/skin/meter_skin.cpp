/*
 * Reads a meter skin's INI sections into plain structs and lists the skin files of a folder with
 * POSIX directory calls. Paths are joined from the install folder, the skins folder and a name
 * with '/'. Each section reader takes every key with its meter default, and the lister keeps only
 * regular files whose names end in the skin extension.
 */
#include "meters/skin/meter_skin.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <memory>

#include "common/ini/ini.h"
#include "common/skin/skin_path.h"
#include "common/skin/skin_values.h"
#include "meters/skin/meter_skin_keys.h"

namespace brev::meters {

namespace {

// Each coordinate falls back to meter_default::kPos when the section lacks it.
POINT ReadOffset(const CIni& skin, const char* section) {
    return {skin.ReadInt(section, kPosX, meter_default::kPos), skin.ReadInt(section, kPosY, meter_default::kPos)};
}

// Lower-cases each letter of the name's tail and compares it with the lower-case extension, so
// "Blue.INI" matches.
bool EndsWithIni(std::string_view name) {
    constexpr std::string_view ext = kMeterSkinExtension;
    if (name.size() < ext.size()) return false;
    const std::string_view tail = name.substr(name.size() - ext.size());
    for (std::size_t i = 0; i < ext.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(tail[i])) != ext[i]) return false;
    }
    return true;
}

// Lets unique_ptr close the directory on every return path.
struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

}  // namespace

std::string MeterSkinsFolder(std::string_view installFolder) {
    std::string path(installFolder);
    path += '/';
    path += kMeterSkinsFolder;
    return path;
}

std::string MeterSkinFilePath(std::string_view installFolder, std::string_view skinName) {
    std::string path = MeterSkinsFolder(installFolder);
    path += '/';
    path += skinName;
    return path;
}

ChannelSkin ReadChannelSkin(const CIni& skin, const char* section) {
    ChannelSkin c;
    c.mode = skin::ParseAnimation(skin.ReadString(section, kAnimation, ""));
    c.frames = skin.ReadInt(section, kFrames, meter_default::kFrames);
    c.flip = skin.ReadString(section, kFlip, "");
    c.image = skin::BuildSkinPath(skin, section, kImage);
    c.offset = ReadOffset(skin, section);
    return c;
}

PictureSkin ReadBackSkin(const CIni& skin) {
    // The back picture is the main window itself, so its offset is always {0, 0}.
    return {skin.ReadString(kChannelsBack, kFlip, ""), skin::BuildSkinPath(skin, kChannelsBack, kImage), {0, 0}};
}

PictureSkin ReadGlassSkin(const CIni& skin) {
    return {{}, skin::BuildSkinPath(skin, kChannelsGlass, kImage), ReadOffset(skin, kChannelsGlass)};
}

std::vector<ListedSkin> ListMeterSkins(const std::string& folder) {
    std::vector<ListedSkin> skins;
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir) return skins;
    // Stops once kMaxListedSkins entries are kept, even if more files remain.
    while (skins.size() < kMaxListedSkins) {
        const dirent* entry = ::readdir(dir.get());
        if (!entry) break;
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !EndsWithIni(name)) continue;
        // A folder named like a skin is no skin; a link to a file is one.
        struct stat st {};
        const std::string full = folder + "/" + std::string(name);
        if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // EndsWithIni guarantees a dot, and the last dot splits title from extension, so "a.b.ini"
        // gets the title "a.b".
        const std::size_t dot = name.rfind('.');
        skins.push_back({std::string(name.substr(0, dot)), std::string(name)});
    }
    return skins;
}

}  // namespace brev::meters
