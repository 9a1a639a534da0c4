#pragma once
// The settings file of a first start: with no Settings.ini yet, the agent
// writes one naming the first shipped skin, so a new user sees popups at once
// instead of only a tray icon. A file that exists is never rewritten.

#include <string>

namespace brev {

class SuitePaths;

// The text written: [Settings] SkinName = `skinFileName`.
std::string FirstSettingsText(const std::string& skinFileName);

// Creates the settings file (and its folder) when there is none and a
// shipped agent skin to name. True when this call wrote it.
bool WriteFirstSettings(const SuitePaths& paths);

}  // namespace brev
