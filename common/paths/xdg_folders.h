#pragma once
// The per-user base folders of the XDG base directory rules.

#include <string>

namespace brev::paths {

// $HOME, or the user database's home folder when HOME is unset or empty;
// empty when neither knows one.
std::string HomeFolder();

// $XDG_CONFIG_HOME, or ~/.config when that is unset or not absolute (a
// relative value is invalid and to be ignored). Empty without a home folder.
std::string ConfigHome();

// $XDG_DATA_HOME, or ~/.local/share, by the same rule.
std::string DataHome();

// The suite's own folder under each of them.
inline constexpr char kSuiteFolderName[] = "brevilune";

}  // namespace brev::paths
