#pragma once
// The version classification every program's version gate uses.

#include <string>

#include "platform/version/os_version.h"

namespace brev {

std::string GetOSName(const OSVERSIONINFOA& info);
std::string GetOSName();  // of the running system
BOOL IsNTFamily();
BOOL IsWindowsNew();
BOOL IsNTFamily(const std::string& osName);
BOOL IsWindowsNew(const std::string& osName);

}  // namespace brev
