#pragma once
// Which layout a program runs in. The program folder is used as is (the
// portable layout) when it can be written and holds Settings.ini or the
// marker file "portable"; otherwise the programs are an installed copy and
// the user's files go to the XDG places: Settings.ini in
// $XDG_CONFIG_HOME/brevilune (beside Brev.INI), the user's skins in
// $XDG_DATA_HOME/brevilune/Skins and Meter Skins.

#include <string>

#include "common/paths/suite_paths.h"

namespace brev {

inline constexpr char kPortableMarkerName[] = "portable";

// What the rule asks of the program folder.
struct ProgramFolderFacts {
    bool writable = false;
    bool holdsSettings = false;
    bool holdsMarker = false;
};

[[nodiscard]] bool IsPortableFolder(const ProgramFolderFacts& facts);

// The rule on given facts and base folders (ConfigHome, DataHome; empty
// when unknown, which leaves the installed layout without that folder).
SuitePaths ChooseSuitePaths(const std::string& programFolder, const ProgramFolderFacts& facts,
                            const std::string& configHome, const std::string& dataHome);

// The facts as the file system tells them to this process.
ProgramFolderFacts ProbeProgramFolder(const std::string& programFolder);

// The rule for a running program: its folder's facts and the user's XDG
// base folders from the environment.
SuitePaths LocateSuite(const std::string& programFolder);

}  // namespace brev
