/*
 * Turns a program folder, plus optional config and user data folders, into the paths of settings,
 * resources and skins. A skin lookup prefers the user's folder and falls back to the shipped one.
 * A listing scans both folders and keeps regular files ending in .ini, then sorts them ignoring
 * case and drops a shipped file whose name a user file also has. MakeConfigFolder creates the
 * settings folder and its parents on demand.
 */
#include "common/paths/suite_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>

#include "common/settings/settings.h"
#include "common/paths/regular_file.h"

namespace brev {

namespace {

constexpr std::string_view kSkinExtension = ".ini";

bool EndsWithIni(std::string_view name) {
    // A name that is only ".ini" is rejected. Each tail character is lowered and compared with the
    // lower-case extension, so "Dark.INI" matches.
    if (name.size() <= kSkinExtension.size()) return false;
    const std::string_view tail = name.substr(name.size() - kSkinExtension.size());
    return std::equal(tail.begin(), tail.end(), kSkinExtension.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Name order ignoring case; names differing only in case keep a fixed order.
bool ListedBefore(const ListedSkinFile& a, const ListedSkinFile& b) {
    const std::string la = Lower(a.fileName);
    const std::string lb = Lower(b.fileName);
    // For example "b.ini" sorts before "C.ini"; "A.ini" and "a.ini" fall back to byte order,
    // putting "A.ini" first.
    return la != lb ? la < lb : a.fileName < b.fileName;
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

void AddSkinsIn(const std::string& folder, bool user, std::vector<ListedSkinFile>& out) {
    if (folder.empty()) return;
    // The handle is closed on every way out, early return or loop end.
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (!EndsWithIni(name)) continue;
        // A folder named like a skin is no skin; a link to a file is one.
        std::string path = folder + "/" + std::string(name);
        if (!paths::IsRegularFile(path)) continue;
        // The title drops the extension's four characters, so "Dark.ini" lists as "Dark".
        out.push_back({std::string(name.substr(0, name.size() - kSkinExtension.size())), std::string(name),
                       std::move(path), user});
    }
}

bool MakeFolders(const std::string& folder) {
    if (folder.empty()) return false;
    struct stat st {};
    // An existing path counts only when it is a folder; a file in the way fails the whole chain.
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const auto slash = folder.rfind('/');
    // Parents are made first, recursively; a slash at position 0 stops the recursion at the root.
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash))) return false;
    // The base folders' rules ask for folders only the user can enter.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

const char* SkinFolderName(SkinKind kind) { return kind == SkinKind::Meter ? "Meter Skins" : "Skins"; }

// Settings live in the program folder and there is no user data folder, so IsPortable holds.
SuitePaths::SuitePaths(std::string programFolder) : m_program(std::move(programFolder)), m_config(m_program) {}

SuitePaths::SuitePaths(std::string programFolder, std::string configFolder, std::string userDataFolder)
    : m_program(std::move(programFolder)), m_config(std::move(configFolder)), m_userData(std::move(userDataFolder)) {}

std::string SuitePaths::SettingsFile() const {
    // An empty config folder yields no settings file rather than a relative path.
    return m_config.empty() ? std::string() : settings::SettingsFilePath(m_config);
}

std::string SuitePaths::ResourceFile(std::string_view name) const {
    std::string path = m_program + "/Resources/";
    path += name;
    return path;
}

std::string SuitePaths::ProgramFile(std::string_view program) const {
    std::string path = m_program + "/";
    path += program;
    return path;
}

std::string SuitePaths::ShippedSkinFolder(SkinKind kind) const { return m_program + "/" + SkinFolderName(kind); }

std::string SuitePaths::UserSkinFolder(SkinKind kind) const {
    return m_userData.empty() ? std::string() : m_userData + "/" + SkinFolderName(kind);
}

std::string SuitePaths::SkinFile(SkinKind kind, std::string_view fileName) const {
    if (!fileName.empty()) {
        const std::string user = UserSkinFolder(kind);
        if (!user.empty()) {
            std::string path = user + "/" + std::string(fileName);
            // The user's copy is taken only when it is a regular file; the shipped path is
            // returned unchecked.
            if (paths::IsRegularFile(path)) return path;
        }
    }
    std::string path = ShippedSkinFolder(kind) + "/";
    path += fileName;
    return path;
}

std::vector<ListedSkinFile> SuitePaths::ListSkins(SkinKind kind) const {
    std::vector<ListedSkinFile> skins;
    // The user's first, so a stable sort keeps the user's copy of a name
    // ahead of the shipped one, and the duplicate that follows goes.
    AddSkinsIn(UserSkinFolder(kind), true, skins);
    AddSkinsIn(ShippedSkinFolder(kind), false, skins);
    std::stable_sort(skins.begin(), skins.end(), ListedBefore);
    // std::unique drops only adjacent equal names. After the stable sort, identical file names sit
    // together with the user's first, so the shipped one goes. Names differing only in case both
    // stay.
    skins.erase(std::unique(skins.begin(), skins.end(),
                            [](const ListedSkinFile& a, const ListedSkinFile& b) { return a.fileName == b.fileName; }),
                skins.end());
    // The cut comes after sorting, so the first names in order are the ones kept.
    if (skins.size() > kMaxListedSkinFiles) skins.resize(kMaxListedSkinFiles);
    return skins;
}

std::vector<ListedSkinFile> SuitePaths::ListShippedSkins(SkinKind kind) const {
    std::vector<ListedSkinFile> skins;
    AddSkinsIn(ShippedSkinFolder(kind), false, skins);
    // A plain sort is enough here: one folder cannot hold two entries of the same name.
    std::sort(skins.begin(), skins.end(), ListedBefore);
    if (skins.size() > kMaxListedSkinFiles) skins.resize(kMaxListedSkinFiles);
    return skins;
}

std::string SuitePaths::DefaultSkinFileName(SkinKind kind) const {
    const std::vector<ListedSkinFile> shipped = ListShippedSkins(kind);
    // The default does not depend on the user's added skins; the combined list is consulted only
    // when nothing is shipped.
    if (!shipped.empty()) return shipped.front().fileName;
    const std::vector<ListedSkinFile> all = ListSkins(kind);
    return all.empty() ? std::string() : all.front().fileName;
}

std::string SuitePaths::ChosenSkinFile(SkinKind kind, std::string_view skinName) const {
    // Only an empty SkinName falls back to the default; a named but missing skin yields empty.
    const std::string name = skinName.empty() ? DefaultSkinFileName(kind) : std::string(skinName);
    if (name.empty()) return {};
    std::string path = SkinFile(kind, name);
    // Checked again, since SkinFile's shipped fallback path may not exist.
    return paths::IsRegularFile(path) ? path : std::string();
}

// Without a config folder this returns false at once, since MakeFolders rejects an empty path.
bool SuitePaths::MakeConfigFolder() const { return MakeFolders(m_config); }

}  // namespace brev
