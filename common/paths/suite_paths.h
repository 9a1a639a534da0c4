#pragma once
// Where the suite's files are: the programs with the shipped skins and
// artwork, the shared settings file, and the user's own skins.
//
// Two layouts. Portable: everything beside the programs, as a build folder
// or a copy of it keeps it. Installed: the programs and what ships with them
// in one read-only folder, Settings.ini in the user's configuration folder
// and the user's skins in the user's data folder, listed together with the
// shipped ones.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brev {

// The two kinds of skin, each in a folder of its own.
enum class SkinKind { Agent, Meter };

// "Skins" or "Meter Skins".
const char* SkinFolderName(SkinKind kind);

// A skin file as the skin lists show it.
struct ListedSkinFile {
    std::string title;     // file name without its extension: what a list shows
    std::string fileName;  // with its extension: what SkinName holds
    std::string path;      // the file itself
    bool user = false;     // from the user's own folder
};

// The most skins a list holds.
inline constexpr std::size_t kMaxListedSkinFiles = 260;

class SuitePaths {
public:
    SuitePaths() = default;
    // Everything in one folder (the portable layout). Implicit, so a program
    // folder given where paths are wanted reads as that folder's own layout.
    SuitePaths(std::string programFolder);  // NOLINT(google-explicit-constructor)
    SuitePaths(const char* programFolder) : SuitePaths(std::string(programFolder)) {}  // NOLINT
    // The installed layout: Settings.ini in `configFolder`, the user's skins
    // under `userDataFolder`.
    SuitePaths(std::string programFolder, std::string configFolder, std::string userDataFolder);

    // The programs, Resources/ and the shipped skins.
    [[nodiscard]] const std::string& ProgramFolder() const { return m_program; }
    // The folder of Settings.ini.
    [[nodiscard]] const std::string& ConfigFolder() const { return m_config; }
    // The folder the user's skin folders lie in; empty in the portable layout.
    [[nodiscard]] const std::string& UserDataFolder() const { return m_userData; }
    [[nodiscard]] bool IsPortable() const { return m_userData.empty() && m_config == m_program; }

    // ConfigFolder()/Settings.ini; empty when there is no such folder.
    [[nodiscard]] std::string SettingsFile() const;
    // ProgramFolder()/Resources/<name>.
    [[nodiscard]] std::string ResourceFile(std::string_view name) const;
    // ProgramFolder()/<program>.
    [[nodiscard]] std::string ProgramFile(std::string_view program) const;

    // The shipped skins' folder, and the user's (empty in the portable layout).
    [[nodiscard]] std::string ShippedSkinFolder(SkinKind kind) const;
    [[nodiscard]] std::string UserSkinFolder(SkinKind kind) const;

    // The skin file `fileName` (name with extension): the user's own when
    // that file exists, else the shipped one, whether it exists or not. An
    // empty name gives the shipped folder followed by a separator, which
    // names no skin file.
    [[nodiscard]] std::string SkinFile(SkinKind kind, std::string_view fileName) const;

    // The skin files of both folders (the files directly in them whose name
    // ends in ".ini" in any case; folders and other files are no skins) in
    // name order, ignoring case. A user skin hides a shipped one of the same
    // file name. At most kMaxListedSkinFiles.
    [[nodiscard]] std::vector<ListedSkinFile> ListSkins(SkinKind kind) const;
    // The shipped ones alone, in the same order.
    [[nodiscard]] std::vector<ListedSkinFile> ListShippedSkins(SkinKind kind) const;

    // The skin every program shows while Settings.ini names none (a new
    // account, or the agent never ran): the first shipped skin in name
    // order, which the agent's first start also names; with none shipped,
    // the user's first. Empty when there is no skin at all.
    [[nodiscard]] std::string DefaultSkinFileName(SkinKind kind) const;
    // The file of the skin a SkinName value names (as SkinFile), or of the
    // default skin when the value is empty; empty when that file is not
    // there. A named skin is never swapped for another.
    [[nodiscard]] std::string ChosenSkinFile(SkinKind kind, std::string_view skinName) const;

    // Creates ConfigFolder() (and what leads to it, private to the user)
    // when it is missing. False when it cannot be made.
    bool MakeConfigFolder() const;

private:
    std::string m_program;
    std::string m_config;
    std::string m_userData;
};

}  // namespace brev
