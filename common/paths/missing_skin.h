#pragma once
// What a program that cannot run without a skin says when it has none: the
// file it looked for, or that the settings file names none, and every folder
// it searched, so a user (or a packager) can see what is missing where.

#include <string>
#include <string_view>

#include "common/paths/suite_paths.h"

namespace brev {

// `section` is where SkinName was read ("Settings" or "Meter_Settings");
// `skinName` its value, empty when it names none.
std::string MissingSkinText(const SuitePaths& paths, SkinKind kind, std::string_view section,
                            std::string_view skinName);

}  // namespace brev
