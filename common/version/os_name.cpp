/*
 * Classifies an OSVERSIONINFOA into a name by platform and version numbers. The IsNTFamily and
 * IsWindowsNew predicates compare such a name against fixed names, and the forms without arguments
 * read the running system first.
 */
#include "common/version/os_name.h"

#include <cstdio>

namespace brev {

std::string GetOSName(const OSVERSIONINFOA& info) {
    switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32s: {
        char buf[32];
        std::snprintf(buf, sizeof buf, "Windows %u.%u", info.dwMajorVersion, info.dwMinorVersion);
        return buf;
    }
    case VER_PLATFORM_WIN32_WINDOWS:
        // Only minor versions 0, 10 and 90 get a name here. Any other gives the empty string,
        // which neither predicate accepts.
        if (info.dwMinorVersion == 0) return "Windows\t95";
        if (info.dwMinorVersion == 10) return "Windows\t98";
        if (info.dwMinorVersion == 90) return "Windows\tMe";
        return "";
    case VER_PLATFORM_WIN32_NT:
        // Versions 5.2 and up, and 6 and up, all count as WindowsNew. Versions below 5 are
        // WindowsNT.
        if (info.dwMajorVersion == 5) {
            if (info.dwMinorVersion == 0) return "Windows2000";
            if (info.dwMinorVersion == 1) return "WindowsXP";
            return "WindowsNew";
        }
        return info.dwMajorVersion >= 6 ? "WindowsNew" : "WindowsNT";
    default:
        return "";
    }
}

std::string GetOSName() {
    OSVERSIONINFOA info;
    // GetVersionExA needs the size field set first. Its return value is not checked.
    info.dwOSVersionInfoSize = sizeof info;
    GetVersionExA(&info);
    return GetOSName(info);
}

BOOL IsWindowsNew(const std::string& osName) { return osName == "WindowsNew" ? TRUE : FALSE; }

BOOL IsNTFamily(const std::string& osName) {
    for (const char* name : {"WindowsXP", "Windows2000", "WindowsNew", "WindowsNT"}) {
        if (osName == name) return TRUE;
    }
    return FALSE;
}

BOOL IsWindowsNew() { return IsWindowsNew(GetOSName()); }
BOOL IsNTFamily() { return IsNTFamily(GetOSName()); }

}  // namespace brev
