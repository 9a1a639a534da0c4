/*
 * Chooses between the portable and installed layouts. ProbeProgramFolder gathers facts about the
 * program folder, and ChooseSuitePaths applies the rule to them. LocateSuite joins the two with
 * the XDG base folders from the environment.
 */
#include "common/paths/suite_layout.h"

#include <unistd.h>

#include "common/paths/xdg_folders.h"
#include "common/settings/settings.h"
#include "common/paths/regular_file.h"

namespace brev {

namespace {

std::string SuiteFolderUnder(const std::string& base) {
    // An unknown base folder stays empty, so the installed layout then has no settings file or
    // user skin folders.
    return base.empty() ? std::string() : base + "/" + paths::kSuiteFolderName;
}

}  // namespace

bool IsPortableFolder(const ProgramFolderFacts& facts) {
    // A folder holding settings or the marker that cannot be written still gives the installed
    // layout.
    return facts.writable && (facts.holdsSettings || facts.holdsMarker);
}

SuitePaths ChooseSuitePaths(const std::string& programFolder, const ProgramFolderFacts& facts,
                            const std::string& configHome, const std::string& dataHome) {
    if (IsPortableFolder(facts)) return SuitePaths(programFolder);
    return SuitePaths(programFolder, SuiteFolderUnder(configHome), SuiteFolderUnder(dataHome));
}

ProgramFolderFacts ProbeProgramFolder(const std::string& programFolder) {
    ProgramFolderFacts facts;
    if (programFolder.empty()) return facts;
    // Writing a file takes write and search rights on its folder.
    facts.writable = ::access(programFolder.c_str(), W_OK | X_OK) == 0;
    facts.holdsSettings = paths::IsRegularFile(settings::SettingsFilePath(programFolder));
    facts.holdsMarker = paths::IsRegularFile(programFolder + "/" + kPortableMarkerName);
    return facts;
}

SuitePaths LocateSuite(const std::string& programFolder) {
    return ChooseSuitePaths(programFolder, ProbeProgramFolder(programFolder), paths::ConfigHome(), paths::DataHome());
}

}  // namespace brev
