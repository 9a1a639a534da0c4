/*
 * Reports a fixed NT 10.0 (build 19045) to GetVersionExA's callers, and lets an environment
 * setting replace the platform, major and minor through ParseVersionOverride.
 */
#include "platform/version/os_version.h"

#include <cstdio>
#include <cstdlib>

namespace brev {

BOOL ParseVersionOverride(const char* text, OSVERSIONINFOA* info) {
    if (!text || !info) return FALSE;
    unsigned platform = VER_PLATFORM_WIN32_NT, major = 0, minor = 0;
    int used = 0;
    // The three-field form is tried first; %n records how far sscanf read, so trailing text fails
    // both forms, as "2:5.1x" does.
    if (std::sscanf(text, "%u:%u.%u%n", &platform, &major, &minor, &used) == 3 && text[used] == '\0') {
    } else if (used = 0, platform = VER_PLATFORM_WIN32_NT;
               std::sscanf(text, "%u.%u%n", &major, &minor, &used) == 2 && text[used] == '\0') {
    } else {
        return FALSE;
    }
    // The failed first sscanf may already have stored a value, which is why platform is reset
    // before the second try: "5.1" first puts 5 in platform and ends as NT 5.1.
    info->dwPlatformId = platform;
    info->dwMajorVersion = major;
    info->dwMinorVersion = minor;
    return TRUE;
}

BOOL GetVersionExA(OSVERSIONINFOA* info) {
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) return FALSE;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    info->dwMajorVersion = 10;
    info->dwMinorVersion = 0;
    info->dwBuildNumber = 19045;
    info->szCSDVersion[0] = '\0';
    // A malformed setting is ignored rather than trusted halfway.
    OSVERSIONINFOA wanted = *info;
    if (ParseVersionOverride(std::getenv(kVersionOverrideVariable), &wanted)) *info = wanted;
    return TRUE;
}

}  // namespace brev
