#pragma once
// Whether the user's settings can be kept: the settings file's folder must
// exist (or be made) and take new files. A home folder on a read-only disk,
// owned by someone else, or none at all leaves a program with the settings
// it holds in memory; it should say so rather than lose every change
// without a word.

#include <string>

#include "common/paths/suite_paths.h"

namespace brev {

// Empty when the folder of Settings.ini is there, or could be made now, and
// can be written; else why not, naming the folder ("the folder /x cannot be
// made: Permission denied"). Makes the folder as a side effect.
std::string SettingsFolderProblem(const SuitePaths& paths);

}  // namespace brev
