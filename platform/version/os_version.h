#pragma once

#include "platform/win/types.h"

namespace brev {

inline constexpr DWORD VER_PLATFORM_WIN32s = 0;
inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize = 148;
    DWORD dwMajorVersion = 0;
    DWORD dwMinorVersion = 0;
    DWORD dwBuildNumber = 0;
    DWORD dwPlatformId = 0;
    char szCSDVersion[128] = {};
};

// The environment setting that makes the version report another system, so
// the older paths can be exercised: "MAJOR.MINOR" for the NT platform, or
// "PLATFORM:MAJOR.MINOR" (0 Win32s, 1 Windows 9x, 2 NT).
inline constexpr const char* kVersionOverrideVariable = "BREVILUNE_WINVER";

// Reports NT 10.0 unless the setting above says otherwise. Returns FALSE and
// leaves `info` alone when its size field is not the structure's size.
BOOL GetVersionExA(OSVERSIONINFOA* info);

// Parses a setting of the form above; FALSE when it is malformed.
BOOL ParseVersionOverride(const char* text, OSVERSIONINFOA* info);

}  // namespace brev
